<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TZKV460</name>
    <message>
        <source>Communication with ZKV</source>
        <translation>Связь с ZKV</translation>
    </message>
    <message>
        <source>Communication with PLC</source>
        <translation>Связь с ПЛК</translation>
    </message>
    <message>
        <source>Master settings</source>
        <translation>Настройки ведущего</translation>
    </message>
    <message>
        <source>The device is a block for communication with a PLC and ZKV-3XX blocks.</source>
        <translation>Прибор является блоком связи с ПЛК и блоками ZKV-3XX.</translation>
    </message>
    <message>
        <source> The RS-485 bus is galvanically isolated.</source>
        <translation> Шина RS-485 имеет гальваническую развязку.</translation>
    </message>
    <message>
        <source> The RS-485 bus and T-BUS are galvanically isolated.</source>
        <translation> Шина RS-485 и T-BUS имеют гальваническую развязку.</translation>
    </message>
    <message>
        <source> T-BUS is galvanically isolated.</source>
        <translation> T-BUS имеет гальваническую развязку.</translation>
    </message>
    <message>
        <source> Writing that data is not possible</source>
        <translation> Запись этих данных невозможна</translation>
    </message>
    <message>
        <source>Data is incorrect</source>
        <translation>Данные некорректны</translation>
    </message>
    <message>
        <source>The file holds %1 slave addresses, no more than %2 are possible.</source>
        <translation>Файл содержит адресов ведомых: %1, допустимо не более %2.</translation>
    </message>
    <message>
        <source> Reading that data is not possible</source>
        <translation> Чтение этих данных невозможно</translation>
    </message>
    <message>
        <source> Comparing with that data is not possible</source>
        <translation> Сравнение с этими данными невозможно</translation>
    </message>
    <message>
        <source> Saving that data is not possible</source>
        <translation> Сохранение этих данных невозможно</translation>
    </message>
    <message>
        <source>No. %1–%2</source>
        <translation>№ %1–%2</translation>
    </message>
    <message>
        <source>No. %1</source>
        <translation>№ %1</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>No. %1: %2</source>
        <translation>№ %1: %2</translation>
    </message>
    <message>
        <source>%1 — an address is 1 to 247</source>
        <translation>%1 — адрес должен быть от 1 до 247</translation>
    </message>
    <message>
        <source>%1 and %2 hold the same address %3</source>
        <translation>%1 и %2 содержат один и тот же адрес %3</translation>
    </message>
    <message>
        <source>%1: no address</source>
        <translation>%1: адрес не задан</translation>
    </message>
    <message>
        <source>The file holds no slave address list: it ends before byte %1, where the list of its %2 slaves starts.</source>
        <translation>Файл не содержит списка адресов ведомых: он заканчивается до байта %1, с которого начинается список из %2 ведомых.</translation>
    </message>
    <message>
        <source>The file holds only %1 of its %2 slave addresses: it ends at byte %3.</source>
        <translation>Файл содержит только %1 из %2 адресов ведомых: он заканчивается на байте %3.</translation>
    </message>
</context>
<context>
    <name>TZKV460Plug</name>
    <message>
        <source>ZKV-460</source>
        <translation>ZKV-460</translation>
    </message>
    <message>
        <source>The ZKV-460 devices are communication blocks for input/output blocks ZKV-3XX. They are intended for use as part of distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU protocol is provided.</source>
        <translation>Приборы ZKV-460 являются блоками связи для блоков ввода/вывода ZKV-3XX. Они предназначены для применения в составе распределённых автоматизированных систем. Предусмотрен обмен данными по интерфейсу RS-485 по протоколу Modbus RTU.</translation>
    </message>
</context>
<context>
    <name>TZKVDevice</name>
    <message>
        <source>Firmware upgrade</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>The device&apos;s settings could not be read, so they could not be kept through the upgrade. Nothing was sent to the device: the firmware is not upgraded</source>
        <translation>Не удаётся прочитать настройки прибора, поэтому их нельзя сохранить при обновлении. В прибор ничего не отправлено: прошивка не обновлена</translation>
    </message>
    <message>
        <source>The device was disconnected or changed during the firmware upgrade. The upgrade failed: nothing more was sent to any device, and no settings were written back. Connect the device and check its firmware and settings</source>
        <translation>Прибор был отключён или сменился во время обновления прошивки. Обновить прошивку не удалось: больше ничего не отправлено ни в один прибор, настройки обратно не записаны. Подключите прибор и проверьте его прошивку и настройки</translation>
    </message>
    <message>
        <source>The device refused the firmware transfer: the firmware is not upgraded</source>
        <translation>Прибор отказался принять прошивку: прошивка не обновлена</translation>
    </message>
    <message>
        <source>The firmware is upgraded.</source>
        <translation>Прошивка обновлена.</translation>
    </message>
    <message>
        <source>The device refused the firmware transfer: the firmware is not upgraded.</source>
        <translation>Прибор отказался принять прошивку: прошивка не обновлена.</translation>
    </message>
    <message>
        <source>The firmware upgrade failed.</source>
        <translation>Обновить прошивку не удалось.</translation>
    </message>
    <message>
        <source>The device did not take back the settings it had before the upgrade, although they were written to it twice.</source>
        <translation>Прибор не принял обратно настройки, которые были в нём до обновления, хотя они были записаны в него дважды.</translation>
    </message>
    <message>
        <source>The firmware file is empty.</source>
        <translation>Файл прошивки пуст.</translation>
    </message>
    <message>
        <source>The firmware file is damaged: it ends at character %1, before its model tag (characters %2 to %3).</source>
        <translation>Файл прошивки повреждён: он заканчивается на символе %1, до метки модели (символы с %2 по %3).</translation>
    </message>
    <message>
        <source>The firmware file is damaged: its character %1 is no hexadecimal digit.</source>
        <translation>Файл прошивки повреждён: его символ %1 не является шестнадцатеричной цифрой.</translation>
    </message>
    <message>
        <source>The firmware file is damaged: its last byte has one hexadecimal digit of two (character %1).</source>
        <translation>Файл прошивки повреждён: в его последнем байте одна шестнадцатеричная цифра из двух (символ %1).</translation>
    </message>
    <message>
        <source>The firmware file is damaged: its block %1, from character %2, is cut off by the end of the file.</source>
        <translation>Файл прошивки повреждён: его блок %1, начинающийся с символа %2, обрывается концом файла.</translation>
    </message>
    <message>
        <source> Nothing was sent to the device</source>
        <translation> В прибор ничего не отправлено</translation>
    </message>
    <message>
        <source>Then the device was disconnected or changed before its settings were written back: nothing more was sent to any device.</source>
        <translation>Затем прибор был отключён или сменился до того, как его настройки были записаны обратно: больше ничего не отправлено ни в один прибор.</translation>
    </message>
    <message>
        <source>Then the device was disconnected or changed while its settings were written back: nothing more was sent to any device, and it may hold only part of them.</source>
        <translation>Затем прибор был отключён или сменился, пока его настройки записывались обратно: больше ничего не отправлено ни в один прибор, и в нём может оказаться только часть настроек.</translation>
    </message>
    <message>
        <source>Its settings and device id were written back; then the device was disconnected or changed while they were read back, so whether it took them is not known.</source>
        <translation>Его настройки и код прибора были записаны обратно; затем прибор был отключён или сменился, пока они считывались обратно, поэтому неизвестно, принял ли он их.</translation>
    </message>
    <message>
        <source>The device&apos;s settings and device id could not be read back, so it is not known whether it took back those it had before the upgrade.</source>
        <translation>Не удаётся прочитать обратно настройки и код прибора, поэтому неизвестно, принял ли он настройки, которые были в нём до обновления.</translation>
    </message>
    <message>
        <source>The device did not take back the settings it had before the upgrade, nor its device id %1 (it reads %2), although they were written to it twice.</source>
        <translation>Прибор не принял обратно ни настройки, которые были в нём до обновления, ни свой код прибора %1 (читается %2), хотя они были записаны в него дважды.</translation>
    </message>
    <message>
        <source>The device took back its settings but did not take back its device id %1: it reads %2, although it was written to it twice.</source>
        <translation>Прибор принял обратно свои настройки, но не принял обратно свой код прибора %1: читается %2, хотя он был записан в него дважды.</translation>
    </message>
    <message>
        <source>Those settings are on the page now as unsaved changes, in place of the changes it held: write them to the device or save them to a file.</source>
        <translation>Эти настройки теперь на странице как несохранённые изменения вместо изменений, которые на ней были: запишите их в прибор или сохраните в файл.</translation>
    </message>
    <message>
        <source>Those settings are on the page now as unsaved changes: write them to the device or save them to a file.</source>
        <translation>Эти настройки теперь на странице как несохранённые изменения: запишите их в прибор или сохраните в файл.</translation>
    </message>
    <message>
        <source>Connect the device and check its firmware and settings.</source>
        <translation>Подключите прибор и проверьте его прошивку и настройки.</translation>
    </message>
    <message>
        <source>The device id could not be read back after it was written, so it is not known whether the device holds its device id %1 again. Nothing else was written</source>
        <translation>Не удаётся прочитать код прибора обратно после записи, поэтому неизвестно, содержит ли прибор снова свой код прибора %1. Больше ничего не записано</translation>
    </message>
    <message>
        <source>Write device</source>
        <translation>Записать в прибор</translation>
    </message>
    <message>
        <source>The device did not take back its device id %1: it reads %2. Nothing else was written</source>
        <translation>Прибор не принял обратно свой код прибора %1: читается %2. Больше ничего не записано</translation>
    </message>
    <message>
        <source>The page holds changes that are not saved. If the device does not take back its settings after the upgrade, the settings it holds now are put on the page in place of these changes. Upgrade the firmware?</source>
        <translation>На странице есть несохранённые изменения. Если после обновления прибор не примет обратно свои настройки, настройки, которые в нём сейчас, будут помещены на страницу вместо этих изменений. Обновить прошивку?</translation>
    </message>
    <message>
        <source>Without its device id it cannot be identified once it is unplugged: while it stays connected, &quot;Write device&quot; writes the id %1 with the page&apos;s settings.</source>
        <translation>Без своего кода прибор не удастся опознать после отключения: пока он подключён, «Записать в прибор» записывает в него код %1 вместе с настройками страницы.</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while the question was open. Nothing was sent to any device: the firmware is not upgraded</source>
        <translation>Прибор был отключён или сменился, пока был открыт вопрос. Ни в один прибор ничего не отправлено: прошивка не обновлена</translation>
    </message>
</context>
<context>
    <name>zkv_460</name>
    <message>
        <source>Number of slaves</source>
        <translation>Количество ведомых</translation>
    </message>
    <message>
        <source>The number of slaves connected to the line</source>
        <translation>Число ведомых, подключённых к линии</translation>
    </message>
    <message>
        <source>Slave addresses</source>
        <translation>Адреса ведомых</translation>
    </message>
    <message>
        <source>The address table of slaves connected to the line</source>
        <translation>Таблица адресов ведомых, подключённых к линии</translation>
    </message>
    <message>
        <source>Polling time</source>
        <translation>Время опроса</translation>
    </message>
    <message>
        <source>Polling time of all slave nodes</source>
        <translation>Время опроса всех ведомых узлов</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
</context>
</TS>
