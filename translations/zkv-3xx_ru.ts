<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TZKV3xx</name>
    <message>
        <source>Input/Output settings</source>
        <translation>Настройки входов/выходов</translation>
    </message>
    <message>
        <source>The device is an input/output block of discrete signals.</source>
        <translation>Прибор является блоком ввода/вывода дискретных сигналов.</translation>
    </message>
    <message>
        <source> The input voltage can be configured and the output circuit checking controlled.</source>
        <translation> Предусмотрена настройка напряжения входов и управление контролем цепей выходов.</translation>
    </message>
    <message>
        <source> The input voltage and the output circuit checking are fixed.</source>
        <translation> Напряжение входов и контроль цепей выходов фиксированы.</translation>
    </message>
    <message>
        <source> T-BUS is galvanically isolated.</source>
        <translation> T-BUS имеет гальваническую развязку.</translation>
    </message>
</context>
<context>
    <name>TZKV3xxPlug</name>
    <message>
        <source>ZKV-3XX</source>
        <translation>ZKV-3XX</translation>
    </message>
    <message>
        <source>The ZKV-3XX devices are input/output blocks of discrete signals. They are intended for use as part of distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU protocol is provided.</source>
        <translation>Приборы ZKV-3XX являются блоками ввода/вывода дискретных сигналов. Они предназначены для применения в составе распределённых автоматизированных систем. Предусмотрен обмен данными по интерфейсу RS-485 по протоколу Modbus RTU.</translation>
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
    <name>zkv_3xx_io</name>
    <message>
        <source>Nominal voltage of input signal</source>
        <translation>Номинальное напряжение входного сигнала</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Nominal voltage&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Номинальное напряжение&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Вход 1</translation>
    </message>
    <message>
        <source>24 V</source>
        <translation>24 В</translation>
    </message>
    <message>
        <source>60 V</source>
        <translation>60 В</translation>
    </message>
    <message>
        <source>110 V</source>
        <translation>110 В</translation>
    </message>
    <message>
        <source>220 V</source>
        <translation>220 В</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Вход 2</translation>
    </message>
    <message>
        <source>Input 3</source>
        <translation>Вход 3</translation>
    </message>
    <message>
        <source>Input 4</source>
        <translation>Вход 4</translation>
    </message>
    <message>
        <source>Invert the input signal</source>
        <translation>Инвертировать входной сигнал</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Signal inversion&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Инверсия сигнала&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Sensitivity of the input channel</source>
        <translation>Чувствительность входного канала</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Sensitivity&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Чувствительность&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Нормальная</translation>
    </message>
    <message>
        <source>Output signal state at device start</source>
        <translation>Состояние выходного сигнала при запуске прибора</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;State on power on&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Состояние при включении&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Output 1 relay</source>
        <translation>Реле выхода 1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Разомкнуто</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Замкнуто</translation>
    </message>
    <message>
        <source>No change</source>
        <translation>Без изменений</translation>
    </message>
    <message>
        <source>Output 2 relay</source>
        <translation>Реле выхода 2</translation>
    </message>
    <message>
        <source>The state of the output signal in case of loss of communication with the master node</source>
        <translation>Состояние выходного сигнала при потере связи с ведущим узлом</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Safe state&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Безопасное состояние&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Time to safe state</source>
        <translation>Время до безопасного состояния</translation>
    </message>
    <message>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <source>Checking of output circuit integrity</source>
        <translation>Контроль целостности цепи выхода</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Circuit checking&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Контроль цепи&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>State on output 1 at power on</source>
        <translation>Состояние на выходе 1 при включении</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>State on output 2 at power on</source>
        <translation>Состояние на выходе 2 при включении</translation>
    </message>
    <message>
        <source>Activation time on output 1</source>
        <translation>Время активации на выходе 1</translation>
    </message>
    <message>
        <source>Activation time on output 2</source>
        <translation>Время активации на выходе 2</translation>
    </message>
    <message>
        <source>Modbus coils when CC is off</source>
        <translation>Флаги Modbus при выключенном КЦ</translation>
    </message>
    <message>
        <source>0 - line ok</source>
        <translation>0 - линия исправна</translation>
    </message>
    <message>
        <source>1 - line fault</source>
        <translation>1 - обрыв линии</translation>
    </message>
    <message>
        <source>Sensitivity on output 1</source>
        <translation>Чувствительность на выходе 1</translation>
    </message>
    <message>
        <source>Sensitivity on output 2</source>
        <translation>Чувствительность на выходе 2</translation>
    </message>
    <message>
        <source>Circuit control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>By itself</source>
        <translation>Самостоятельно</translation>
    </message>
    <message>
        <source>By master</source>
        <translation>Ведущим</translation>
    </message>
</context>
</TS>
