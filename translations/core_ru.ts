<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KAbstractDeviceTile</name>
    <message>
        <source>More</source>
        <translation>подробнее</translation>
    </message>
    <message>
        <source>Less</source>
        <translation>свернуть</translation>
    </message>
</context>
<context>
    <name>KAnyDeviceTile</name>
    <message>
        <source>tile</source>
        <translation>плитка</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Название прибора</translation>
    </message>
    <message>
        <source>firmware</source>
        <translation>прошивка</translation>
    </message>
    <message>
        <source>fake</source>
        <translation>нд</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>заводской номер</translation>
    </message>
    <message>
        <source>bootloader</source>
        <translation>загрузчик</translation>
    </message>
    <message>
        <source>Configuration jumpers position</source>
        <translation>Положение переключателей адреса</translation>
    </message>
    <message>
        <source>Device image</source>
        <translation>Изображение прибора</translation>
    </message>
    <message>
        <source>Select serial port</source>
        <translation>Выберите последовательный порт</translation>
    </message>
</context>
<context>
    <name>KBoundUnit</name>
    <message>
        <source>The device was disconnected or changed while the data to write was prepared. Nothing was written to any device</source>
        <translation>Прибор был отключён или сменился, пока готовились данные для записи. Ни в один прибор ничего не записано</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while the question was open or the data to write was prepared. Nothing was written to any device</source>
        <translation>Прибор был отключён или сменился, пока был открыт вопрос или готовились данные для записи. Ни в один прибор ничего не записано</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while the data was written. The write failed: the device may hold only part of it, and nothing more was sent to any device. Connect the device and write it again</source>
        <translation>Прибор был отключён или сменился, пока записывались данные. Записать данные не удалось: в приборе может оказаться только их часть, больше ничего не отправлено ни в один прибор. Подключите прибор и запишите данные снова</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while its configuration was read. The read failed: the page is left as it was</source>
        <translation>Прибор был отключён или сменился, пока считывалась его конфигурация. Считать её не удалось: страница осталась как была</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while the configuration read from it was put on the page. The read failed: the page shows what was read as unsaved changes, which may not be what a device connected now holds</source>
        <translation>Прибор был отключён или сменился, пока считанная из него конфигурация выводилась на страницу. Считать её не удалось: страница показывает считанное как несохранённые изменения, и это может не совпадать с тем, что хранит подключённый сейчас прибор</translation>
    </message>
    <message>
        <source>The device was disconnected or changed while it was compared. The comparison is not shown</source>
        <translation>Прибор был отключён или сменился, пока шло сравнение. Сравнение не показано</translation>
    </message>
    <message>
        <source>The device was disconnected or changed before the firmware was sent. Nothing was sent to any device: the firmware is not upgraded</source>
        <translation>Прибор был отключён или сменился до отправки прошивки. Ни в один прибор ничего не отправлено: прошивка не обновлена</translation>
    </message>
    <message>
        <source>The device was disconnected or changed during the firmware upgrade. The upgrade failed: nothing more was sent to any device. Connect the device and check its firmware</source>
        <translation>Прибор был отключён или сменился во время обновления прошивки. Обновить прошивку не удалось: больше ничего не отправлено ни в один прибор. Подключите прибор и проверьте его прошивку</translation>
    </message>
</context>
<context>
    <name>KCfgDevice</name>
    <message>
        <source>Data is incorrect</source>
        <translation>Данные некорректны</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cannot be changed now; reset defaults to clear it</source>
        <translation>сейчас не изменить; отметку снимает сброс настроек</translation>
    </message>
    <message>
        <source>not shown on the page now; reset defaults to clear it</source>
        <translation>сейчас не показывается на странице; отметку снимает сброс настроек</translation>
    </message>
    <message>
        <source>Choose a value for each of them or reset defaults.</source>
        <translation>Выберите значение для каждого из них или сбросьте настройки.</translation>
    </message>
    <message>
        <source>Choose a value for each of them, doing first what the brackets say, or reset defaults.</source>
        <translation>Выберите значение для каждого из них, сначала сделав то, что сказано в скобках, или сбросьте настройки.</translation>
    </message>
    <message>
        <source>Nothing was written to the device</source>
        <translation>В прибор ничего не записано</translation>
    </message>
    <message>
        <source>Nothing was saved</source>
        <translation>Ничего не сохранено</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source> and </source>
        <translation> и </translation>
    </message>
    <message>
        <source>shown when %1</source>
        <translation>показывается, когда %1</translation>
    </message>
    <message>
        <source>%1, when %2</source>
        <translation>%1, когда %2</translation>
    </message>
    <message>
        <source>%1 is not %2</source>
        <translation>%1 — не %2</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>These settings from the device or the file cannot be shown as they are:</source>
        <translation>Эти настройки из прибора или файла нельзя показать такими, как они есть:</translation>
    </message>
</context>
<context>
    <name>KCompare</name>
    <message>
        <source>unknown (%1)</source>
        <translation>неизвестно (%1)</translation>
    </message>
</context>
<context>
    <name>KConnDevInfoTile</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Connected device</source>
        <translation>Подключённый прибор</translation>
    </message>
    <message>
        <source>dummy</source>
        <translation>прибор</translation>
    </message>
    <message>
        <source>firmware</source>
        <translation>прошивка</translation>
    </message>
    <message>
        <source>fake</source>
        <translation>нд</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>заводской номер</translation>
    </message>
    <message>
        <source>bootloader</source>
        <translation>загрузчик</translation>
    </message>
    <message>
        <source>Configuration jumpers position</source>
        <translation>Положение переключателей адреса</translation>
    </message>
</context>
<context>
    <name>KDevice</name>
    <message>
        <source>Device settings</source>
        <translation>Настройки прибора</translation>
    </message>
    <message>
        <source>VRT firmware (*.fw)</source>
        <translation>Прошивка ВРТ (*.fw)</translation>
    </message>
    <message>
        <source>Configuration (*.cfg)</source>
        <translation>Конфигурация (*.cfg)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Все файлы (*.*)</translation>
    </message>
    <message>
        <source>The firmware key is missing or malformed in service.ini beside the program; firmware cannot be upgraded</source>
        <translation>Ключ прошивки отсутствует или задан неверно в файле service.ini рядом с программой; обновление прошивки невозможно</translation>
    </message>
    <message>
        <source>Firmware upgrade</source>
        <translation>Обновление прошивки</translation>
    </message>
</context>
<context>
    <name>KFileLimits</name>
    <message>
        <source>The file %1 is larger than 4 MiB and is not read as a firmware file</source>
        <translation>Файл %1 больше 4 МиБ и не читается как файл прошивки</translation>
    </message>
    <message>
        <source>The file %1 is larger than 1 MiB and is not read as a configuration file</source>
        <translation>Файл %1 больше 1 МиБ и не читается как файл конфигурации</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>KQuorl</name>
    <message>
        <source>deprecated</source>
        <translation>устаревший</translation>
    </message>
    <message>
        <source>A serial number has at most eight digits.</source>
        <translation>Заводской номер содержит не более восьми цифр.</translation>
    </message>
    <message>
        <source>This device keeps only serial numbers whose third and fourth digits are 0, such as %1: it cannot store %2.</source>
        <translation>Этот прибор хранит только заводские номера, у которых третья и четвёртая цифры равны 0, например %1: номер %2 сохранить в нём нельзя.</translation>
    </message>
</context>
<context>
    <name>KSerial</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;UART settings&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Настройки UART&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Скорость обмена</translation>
    </message>
    <message>
        <source>Data baud rate</source>
        <translation>Скорость передачи данных</translation>
    </message>
    <message>
        <source>Bit count</source>
        <translation>Число битов данных</translation>
    </message>
    <message>
        <source>Data word significant bits count</source>
        <translation>Число значащих бит в слове данных</translation>
    </message>
    <message>
        <source>7 bit</source>
        <translation>7 бит</translation>
    </message>
    <message>
        <source>8 bit</source>
        <translation>8 бит</translation>
    </message>
    <message>
        <source>9 bit</source>
        <translation>9 бит</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>Data word parity check</source>
        <translation>Контроль чётности слова данных</translation>
    </message>
    <message>
        <source>No parity</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Нечётная</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Чётная</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>Data word stop bits count</source>
        <translation>Число стоповых битов слова данных</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>Serial line interface</source>
        <translation>Интерфейс последовательной линии</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Роль</translation>
    </message>
    <message>
        <source>Device role on the link</source>
        <translation>Роль прибора на линии</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Ведомый</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Ведущий</translation>
    </message>
    <message>
        <source>Line terminator</source>
        <translation>Терминатор линии</translation>
    </message>
    <message>
        <source>Internal 120 Ohm resistance</source>
        <translation>Внутренний резистор 120 Ом</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Не подключён</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключён</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Modbus settings&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Настройки Modbus&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Slave address</source>
        <translation>Адрес ведомого прибора</translation>
    </message>
    <message>
        <source>Interframe interval</source>
        <translation>Межкадровый интервал</translation>
    </message>
    <message>
        <source>Maximum value of pause between two bytes of the frame</source>
        <translation>Наибольшая пауза между двумя байтами кадра</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>CRC errors reaction</source>
        <translation>Реакция на ошибки CRC</translation>
    </message>
    <message>
        <source>LED indication and top level transmission of Modbus master CRC errors</source>
        <translation>Индикация светодиодом и передача на верхний уровень ошибок CRC ведущего Modbus</translation>
    </message>
    <message>
        <source>Link checking</source>
        <translation>Контроль связи</translation>
    </message>
    <message>
        <source>Master activity checking</source>
        <translation>Контроль активности ведущего</translation>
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
        <source>Link break timeout</source>
        <translation>Тайм-аут обрыва связи</translation>
    </message>
    <message>
        <source>Maximum waiting time for a packet to arrive</source>
        <translation>Наибольшее время ожидания посылки</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>Fault status reset</source>
        <translation>Сброс статуса неисправности</translation>
    </message>
    <message>
        <source>Reset mode of fault status in Modbus cell</source>
        <translation>Режим сброса статуса неисправности в ячейке Modbus</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>By cell reading</source>
        <translation>По чтению ячейки</translation>
    </message>
    <message>
        <source>Unable to use port %1: it is used by another program.</source>
        <translation>Не удаётся использовать порт %1: он занят другой программой.</translation>
    </message>
    <message>
        <source>Unable to use port %1: permission denied. Members of the group %2 may use it: ask the administrator to add you to it, then log in again.</source>
        <translation>Не удаётся использовать порт %1: доступ запрещён. Порт доступен членам группы %2: попросите администратора включить вас в неё и войдите в систему заново.</translation>
    </message>
    <message>
        <source>Unable to use port %1: permission denied.</source>
        <translation>Не удаётся использовать порт %1: доступ запрещён.</translation>
    </message>
    <message numerus="yes">
        <source> bytes</source>
        <comment>unit after the interval</comment>
        <translation>
            <numerusform> байт</numerusform>
            <numerusform> байта</numerusform>
            <numerusform> байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KSerialRootTile</name>
    <message>
        <source>Do not use the serial port</source>
        <translation>Не использовать последовательный порт</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to use port %1: it is probably used by another program.</source>
        <translation>Не удаётся использовать порт %1. Возможно, он занят другой программой.</translation>
    </message>
    <message>
        <source>Polling %1: answering devices: %2</source>
        <translation>Опрос порта %1: отвечающих приборов: %2</translation>
    </message>
    <message>
        <source>Polling %1: no device answers</source>
        <translation>Опрос порта %1: ни один прибор не отвечает</translation>
    </message>
    <message>
        <source>Polling %1...</source>
        <translation>Опрос порта %1...</translation>
    </message>
</context>
<context>
    <name>KTile</name>
    <message>
        <source>not set</source>
        <translation>не задан</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>не число</translation>
    </message>
</context>
<context>
    <name>KUsbHid</name>
    <message>
        <source>The USB device %1 cannot be opened: permission denied. Install the udev rule 70-tessaline-hid.rules in /etc/udev/rules.d/ (see the README), run &quot;udevadm control --reload &amp;&amp; udevadm trigger&quot; and plug the device in again</source>
        <translation>Не удаётся открыть USB-устройство %1: доступ запрещён. Установите правило udev 70-tessaline-hid.rules в /etc/udev/rules.d/ (см. README), выполните &quot;udevadm control --reload &amp;&amp; udevadm trigger&quot; и подключите прибор заново</translation>
    </message>
    <message>
        <source>The USB device %1 cannot be opened: it is used by another program. Close that program: the device is opened within a few seconds after it lets go</source>
        <translation>Не удаётся открыть USB-устройство %1: оно занято другой программой. Закройте эту программу: прибор будет открыт в течение нескольких секунд после того, как она его освободит</translation>
    </message>
    <message>
        <source>The USB device %1 cannot be opened</source>
        <translation>Не удаётся открыть USB-устройство %1</translation>
    </message>
    <message>
        <source>The USB device %1 cannot be opened: %2</source>
        <translation>Не удаётся открыть USB-устройство %1: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>NA</source>
        <translation>НД</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>мА</translation>
    </message>
    <message>
        <source>V</source>
        <translation>В</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>VRT-930</source>
        <translation>ВРТ-930</translation>
    </message>
    <message>
        <source>VRT-930 eco.</source>
        <translation>ВРТ-930 эко.</translation>
    </message>
    <message>
        <source>VRT</source>
        <translation>ВРТ</translation>
    </message>
    <message>
        <source>Universal barriers VRT-271-XX1 receive and linearize signals from temperature sensors (thermocouples, thermoresistances). The input signal is converted into a unified signal 4..20 mA. Galvanic isolation of power supply circuits, input and output channels is provided.</source>
        <translation>Универсальные барьеры ВРТ-271-XX1 принимают и линеаризуют сигналы датчиков температуры (термопар, термосопротивлений). Входной сигнал преобразуется в унифицированный сигнал 4..20 мА. Обеспечена гальваническая развязка цепей питания, входных и выходных каналов.</translation>
    </message>
    <message>
        <source>Universal measuring transducers VRT-670-XXX receive and linearize signals from temperature sensors (thermocouples, thermoresistances). The input signal is converted into a unified analog signal. The devices ensure intrinsic safety of electrical circuits. Data exchange via the RS-485 interface by Modbus RTU protocol is provided.</source>
        <translation>Универсальные измерительные преобразователи ВРТ-670-XXX принимают и линеаризуют сигналы датчиков температуры (термопар, термосопротивлений). Входной сигнал преобразуется в унифицированный аналоговый сигнал. Приборы обеспечивают искробезопасность электрических цепей. Предусмотрен обмен данными по интерфейсу RS-485 по протоколу Modbus RTU.</translation>
    </message>
    <message>
        <source>. The measured value is converted into a unified signal</source>
        <translation>. Измеренное значение преобразуется в унифицированный сигнал</translation>
    </message>
    <message>
        <source>. Measurement results are available via Modbus RTU.</source>
        <translation>. Результаты измерений доступны по Modbus RTU.</translation>
    </message>
    <message>
        <source> RS-485 interface has galvanic isolation.</source>
        <translation> Интерфейс RS-485 имеет гальваническую развязку.</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>mV</source>
        <translation>мВ</translation>
    </message>
    <message>
        <source>Ohm</source>
        <translation>Ом</translation>
    </message>
    <message>
        <source>2 wire</source>
        <translation>2-проводная</translation>
    </message>
    <message>
        <source>4 wire</source>
        <translation>4-проводная</translation>
    </message>
    <message>
        <source>3 wire</source>
        <translation>3-проводная</translation>
    </message>
    <message>
        <source>Thermoresistance</source>
        <translation>Термосопротивление</translation>
    </message>
    <message>
        <source>Thermocouple</source>
        <translation>Термопара</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Напряжение</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Сопротивление</translation>
    </message>
    <message>
        <source>configure this device</source>
        <translation>настроить прибор</translation>
    </message>
    <message>
        <source>Connected to Serial</source>
        <translation>Подключён к последовательному порту</translation>
    </message>
    <message>
        <source>Connected to USB</source>
        <translation>Подключён к USB</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Связь</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Прибор подключён</translation>
    </message>
    <message>
        <source>The device %1 with serial number %2 was connected.</source>
        <translation>Подключён прибор %1 с заводским номером %2.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Приборы</translation>
    </message>
    <message>
        <source>The device %1 was connected; its serial number is not set.</source>
        <translation>Подключён прибор %1; заводской номер не задан.</translation>
    </message>
    <message>
        <source>The device %1 was connected; its serial number is not a number.</source>
        <translation>Подключён прибор %1; его заводской номер не является числом.</translation>
    </message>
    <message>
        <source>A device was connected over USB, but it did not say what it is. Unplug it and plug it in again.</source>
        <translation>К USB подключён прибор, но он не сообщил, какой это прибор. Отключите его и подключите снова.</translation>
    </message>
    <message>
        <source>The device at bus address %1 answers, but it did not say what it is. Disconnect it from the line and connect it again.</source>
        <translation>Прибор с адресом %1 на шине отвечает, но не сообщил, какой это прибор. Отключите его от линии и подключите снова.</translation>
    </message>
    <message>
        <source>Device not identified</source>
        <translation>Прибор не опознан</translation>
    </message>
    <message>
        <source>The device did not say what it is after the operation. The firmware version and serial number shown were not read from it again.</source>
        <translation>После операции прибор не сообщил, что он такое. Показанные версия прошивки и заводской номер заново из него не прочитаны.</translation>
    </message>
    <message>
        <source>A ZKV device with the deprecated device id %1 was connected over USB; the program has no page for a device of a deprecated id.</source>
        <translation>К USB подключён прибор ZKV с устаревшим кодом прибора %1; для прибора с устаревшим кодом в программе нет страницы.</translation>
    </message>
    <message>
        <source>A device with id %1 was connected over USB; it gives no model name, and several installed models have that device id.</source>
        <translation>К USB подключён прибор с кодом %1; он не сообщает название модели, а этот код прибора есть у нескольких установленных моделей.</translation>
    </message>
    <message>
        <source>A device with id %1 answers at bus address %2; it gives no model name, and several installed models have that device id.</source>
        <translation>На шине по адресу %2 отвечает прибор с кодом %1; он не сообщает название модели, а этот код прибора есть у нескольких установленных моделей.</translation>
    </message>
    <message>
        <source>The device %1 (device id %2) was connected over USB; no installed model of that device id has this name.</source>
        <translation>К USB подключён прибор %1 (код прибора %2); ни у одной установленной модели с этим кодом прибора нет такого названия.</translation>
    </message>
    <message>
        <source>The device %1 (device id %2) answers at bus address %3; no installed model of that device id has this name.</source>
        <translation>На шине по адресу %3 отвечает прибор %1 (код прибора %2); ни у одной установленной модели с этим кодом прибора нет такого названия.</translation>
    </message>
    <message>
        <source>A device with id %1 was connected over USB; no installed device series knows it.</source>
        <translation>К USB подключён прибор с кодом %1; ни одна установленная серия приборов его не знает.</translation>
    </message>
    <message>
        <source>A device with id %1 answers at bus address %2; no installed device series knows it.</source>
        <translation>На шине по адресу %2 отвечает прибор с кодом %1; ни одна установленная серия приборов его не знает.</translation>
    </message>
    <message>
        <source>The device %1 (device id %2) was connected over USB; no installed device series knows it.</source>
        <translation>К USB подключён прибор %1 (код прибора %2); ни одна установленная серия приборов его не знает.</translation>
    </message>
    <message>
        <source>The device %1 (device id %2) answers at bus address %3; no installed device series knows it.</source>
        <translation>На шине по адресу %3 отвечает прибор %1 (код прибора %2); ни одна установленная серия приборов его не знает.</translation>
    </message>
    <message>
        <source>Device not supported</source>
        <translation>Прибор не поддерживается</translation>
    </message>
    <message>
        <source>After the operation the device reads device id %1, which no installed device series knows. The firmware version and serial number shown were not read from it again.</source>
        <translation>После операции прибор сообщает код прибора %1, который не знает ни одна установленная серия приборов. Показанные версия прошивки и заводской номер заново из него не прочитаны.</translation>
    </message>
</context>
<context>
    <name>TConfigDialog</name>
    <message>
        <source>Read configuration data from connected device automatically</source>
        <translation>Автоматически читать конфигурацию из подключённого прибора</translation>
    </message>
    <message>
        <source>Allow reducing the main window size</source>
        <translation>Разрешить уменьшение размера главного окна</translation>
    </message>
    <message>
        <source>Expand the main window to the full screen on starting</source>
        <translation>Разворачивать главное окно на весь экран при запуске</translation>
    </message>
    <message>
        <source>Use English</source>
        <translation>Использовать английский язык</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>Настройки пользователя</translation>
    </message>
</context>
<context>
    <name>TDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TNumberDialog</name>
    <message>
        <source>New serial number:</source>
        <translation>Новый заводской номер:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Serial number setting</source>
        <translation>Установка заводского номера</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Device configurator</source>
        <translation>Конфигуратор приборов</translation>
    </message>
    <message>
        <source>Configuration jumpers position</source>
        <translation>Положение переключателей адреса</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Название прибора</translation>
    </message>
    <message>
        <source>firmware</source>
        <translation>прошивка</translation>
    </message>
    <message>
        <source>fake</source>
        <translation>нд</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>заводской номер</translation>
    </message>
    <message>
        <source>bootloader</source>
        <translation>загрузчик</translation>
    </message>
    <message>
        <source>Exit from configurator</source>
        <translation>Выйти из конфигуратора</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>Шаг назад</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>Настройки пользователя</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Read configuration file</source>
        <translation>Прочитать файл конфигурации</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Save configuration file</source>
        <translation>Сохранить файл конфигурации</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Restore default configuration data</source>
        <translation>Восстановить конфигурацию по умолчанию</translation>
    </message>
    <message>
        <source>Reset defaults</source>
        <translation>Сбросить настройки</translation>
    </message>
    <message>
        <source>Show/hide advanced settings</source>
        <translation>Показать/скрыть дополнительные настройки</translation>
    </message>
    <message>
        <source>Advanced settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
    <message>
        <source>Compare current configuration</source>
        <translation>Сравнить текущую конфигурацию</translation>
    </message>
    <message>
        <source>Compare configuration</source>
        <translation>Сравнить конфигурацию</translation>
    </message>
    <message>
        <source>Compare current configuration to configuration file</source>
        <translation>Сравнить текущую конфигурацию с файлом конфигурации</translation>
    </message>
    <message>
        <source>current to file</source>
        <translation>текущую с файлом</translation>
    </message>
    <message>
        <source>Compare current configuration to device configuration</source>
        <translation>Сравнить текущую конфигурацию с конфигурацией прибора</translation>
    </message>
    <message>
        <source>current to device</source>
        <translation>текущую с прибором</translation>
    </message>
    <message>
        <source>Get configuration from device</source>
        <translation>Получить конфигурацию из прибора</translation>
    </message>
    <message>
        <source>Read device</source>
        <translation>Прочитать прибор</translation>
    </message>
    <message>
        <source>Upload configuration to device</source>
        <translation>Загрузить конфигурацию в прибор</translation>
    </message>
    <message>
        <source>Write device</source>
        <translation>Записать в прибор</translation>
    </message>
    <message>
        <source>Upgrade device firmware</source>
        <translation>Обновить прошивку прибора</translation>
    </message>
    <message>
        <source>Firmware upgrade</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>Write a new serial number into the device</source>
        <translation>Задать прибору новый заводской номер</translation>
    </message>
    <message>
        <source>Set serial number</source>
        <translation>Задать заводской номер</translation>
    </message>
    <message>
        <source>Read binary data from file</source>
        <translation>Прочитать двоичные данные из файла</translation>
    </message>
    <message>
        <source>Write binary data to file</source>
        <translation>Записать двоичные данные в файл</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>dumb</source>
        <translation>нд</translation>
    </message>
    <message>
        <source>Incompatible config file</source>
        <translation>Несовместимый файл конфигурации</translation>
    </message>
    <message>
        <source>Write device failed</source>
        <translation>Ошибка записи в прибор</translation>
    </message>
    <message>
        <source>Read device failed</source>
        <translation>Ошибка чтения прибора</translation>
    </message>
    <message>
        <source>Configuration checksum is incorrect! The settings stored in the device are probably damaged</source>
        <translation>Неверная контрольная сумма конфигурации! Настройки, хранящиеся в приборе, вероятно, повреждены</translation>
    </message>
    <message>
        <source>Firmware file corresponds to another type of device</source>
        <translation>Файл прошивки предназначен для другого типа прибора</translation>
    </message>
    <message>
        <source>Unable to open file</source>
        <translation>Не удаётся открыть файл</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to write data to settings file</source>
        <translation>Не удаётся записать данные в файл настроек</translation>
    </message>
    <message>
        <source>Your configuration is modified</source>
        <translation>Конфигурация изменена</translation>
    </message>
    <message>
        <source>Configuration changes are not saved. Are you sure you want to proceed?</source>
        <translation>Изменения конфигурации не сохранены. Продолжить?</translation>
    </message>
    <message>
        <source>Plugin loading: </source>
        <translation>Загрузка модуля: </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>To make the changes take effect, restart the program.</source>
        <translation>Чтобы изменения вступили в силу, перезапустите программу.</translation>
    </message>
    <message>
        <source>Configuration data checking</source>
        <translation>Проверка данных конфигурации</translation>
    </message>
    <message>
        <source>Configuration file data is probably incorrect. Are you sure you want to use this data?</source>
        <translation>Данные файла конфигурации, вероятно, некорректны. Вы уверены, что хотите использовать эти данные?</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>Выберите файл прошивки</translation>
    </message>
    <message>
        <source>Firmware upgraded successfully</source>
        <translation>Прошивка успешно обновлена</translation>
    </message>
    <message>
        <source>The service password is not configured in service.ini beside the program; the serial number cannot be set</source>
        <translation>Сервисный пароль не задан в service.ini рядом с программой; заводской номер не может быть установлен</translation>
    </message>
    <message>
        <source>The device changed while the serial number was entered; the number was not written</source>
        <translation>Прибор сменился, пока вводился заводской номер; номер не записан</translation>
    </message>
    <message>
        <source>Configuration file data is incorrect: the file names no device.</source>
        <translation>Данные файла конфигурации некорректны: в файле не указан прибор.</translation>
    </message>
    <message>
        <source>device id %1</source>
        <translation>прибора с кодом %1</translation>
    </message>
    <message>
        <source>%1 (device id %2)</source>
        <translation>прибора %1 (код прибора %2)</translation>
    </message>
    <message>
        <source>The file is for %1, which no installed device series knows. Install the series of this device or choose a file for one of the devices listed.</source>
        <translation>Файл предназначен для %1, который не известен ни одной установленной серии приборов. Установите серию этого прибора или выберите файл для одного из перечисленных приборов.</translation>
    </message>
    <message>
        <source>The file is for %1, but no installed model of that device id takes its data.</source>
        <translation>Файл предназначен для %1, но ни одна установленная модель с этим кодом прибора не принимает его данные.</translation>
    </message>
    <message>
        <source>The device changed while the firmware file was chosen; the firmware was not upgraded</source>
        <translation>Прибор сменился, пока выбирался файл прошивки; прошивка не обновлена</translation>
    </message>
    <message>
        <source>Incompatible config file: the file names no device</source>
        <translation>Несовместимый файл конфигурации: в файле не указан прибор</translation>
    </message>
    <message>
        <source>Incompatible config file: the file names no model</source>
        <translation>Несовместимый файл конфигурации: в файле не указана модель</translation>
    </message>
    <message>
        <source>Configuration file data is incorrect: the file names no model.</source>
        <translation>Данные файла конфигурации некорректны: в файле не указана модель.</translation>
    </message>
    <message>
        <source>Incompatible config file: the file is for %1, not for %2</source>
        <translation>Несовместимый файл конфигурации: файл предназначен для %1, а не для %2</translation>
    </message>
    <message>
        <source>More</source>
        <translation>подробнее</translation>
    </message>
    <message>
        <source>After the serial number was written the device reads device id %1, which no installed device series knows: whether it took %2 is not known; the number shown is the one read from it before</source>
        <translation>После записи заводского номера прибор сообщает код прибора %1, который не знает ни одна установленная серия приборов: неизвестно, принял ли он %2; показан номер, прочитанный из него ранее</translation>
    </message>
    <message>
        <source>The device did not answer after the serial number was written: whether it took %1 is not known; the number shown is the one read from it before</source>
        <translation>После записи заводского номера прибор не ответил: неизвестно, принял ли он %1; показан номер, прочитанный из него ранее</translation>
    </message>
    <message>
        <source>The device did not take the serial number: its serial number is not set</source>
        <translation>Прибор не принял заводской номер: его заводской номер не задан</translation>
    </message>
    <message>
        <source>The device did not take the serial number: its serial number is not a number</source>
        <translation>Прибор не принял заводской номер: его заводской номер не является числом</translation>
    </message>
    <message>
        <source>The device did not take the serial number: it reads %1</source>
        <translation>Прибор не принял заводской номер: из него читается %1</translation>
    </message>
    <message>
        <source>%1 (before the upgrade)</source>
        <translation>%1 (до обновления)</translation>
    </message>
    <message>
        <source>The firmware version the device reported before the firmware upgrade: it has not said what it is since</source>
        <translation>Версия прошивки, которую прибор сообщил до обновления прошивки: после обновления прибор ещё не сообщил свою версию</translation>
    </message>
    <message>
        <source>The device was disconnected while the dialog was open; nothing was sent to it</source>
        <translation>Прибор отключён, пока был открыт диалог; в него ничего не отправлено</translation>
    </message>
    <message>
        <source>The device was disconnected while the firmware file was chosen; the firmware was not upgraded</source>
        <translation>Прибор отключён, пока выбирался файл прошивки; прошивка не обновлена</translation>
    </message>
    <message>
        <source>The device was disconnected while the serial number was entered; the number was not written</source>
        <translation>Прибор отключён, пока вводился заводской номер; номер не записан</translation>
    </message>
</context>
<context>
    <name>kunheld</name>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>The device or the file gave %1, which this box cannot hold.</source>
        <translation>Прибор или файл содержит значение %1, которое это поле не может показать.</translation>
    </message>
    <message>
        <source>From the device or the file: %1
This list cannot show it.</source>
        <translation>Из прибора или файла: %1
В этом списке такого значения нет.</translation>
    </message>
    <message>
        <source>From the device or the file: %1</source>
        <translation>Из прибора или файла: %1</translation>
    </message>
</context>
</TS>
