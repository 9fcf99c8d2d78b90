<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name></name>
    <message>
        <source>Splitting is on in the other channel: the device turns this input off, so these settings have no effect.</source>
        <translation>Активно размножение другого канала, прибор отключит этот вход. Поэтому эти настройки не действуют.</translation>
    </message>
    <message>
        <source>Channel %1 is set to compensate the thermocouple of this channel, but its sensor is not a thermoresistance.</source>
        <translation>Канал %1 назначен для компенсации термопары этого канала, но его датчик не является термосопротивлением.</translation>
    </message>
    <message>
        <source>Sensor of this channel must be set to thermoresistance for compensation.</source>
        <translation>Для компенсации датчиком этого канала должно быть термосопротивление.</translation>
    </message>
</context>
<context>
    <name>KAnIODevice</name>
    <message>
        <source> Ohm</source>
        <translation> Ом</translation>
    </message>
    <message>
        <source> mV</source>
        <translation> мВ</translation>
    </message>
    <message>
        <source>unable to make the piecewise linear approximation table</source>
        <translation>не удаётся построить таблицу кусочно-линейной аппроксимации</translation>
    </message>
    <message>
        <source>incorrect connection type for resistance sensor</source>
        <translation>неверная схема подключения датчика сопротивления</translation>
    </message>
    <message>
        <source>high limit of ADC range is exceeded</source>
        <translation>превышен верхний предел диапазона АЦП</translation>
    </message>
    <message>
        <source>sensor type is incorrect</source>
        <translation>неверный тип датчика</translation>
    </message>
    <message>
        <source>ADC gain is incorrect</source>
        <translation>неверный коэффициент усиления АЦП</translation>
    </message>
    <message>
        <source>Channel %1: </source>
        <translation>Канал %1: </translation>
    </message>
    <message>
        <source>. The device may not work properly. Write data to device?</source>
        <translation>. Прибор может работать неправильно. Записать данные в прибор?</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Unable to linearize. Change upper or lower limit of the channel %1.</source>
        <translation>Не удаётся выполнить линеаризацию. Измените верхний или нижний предел канала %1.</translation>
    </message>
    <message>
        <source>T, °C</source>
        <translation>T, °C</translation>
    </message>
    <message>
        <source>U, mV</source>
        <translation>U, мВ</translation>
    </message>
    <message>
        <source>R, Ohm</source>
        <translation>R, Ом</translation>
    </message>
    <message>
        <source>Test points</source>
        <translation>Контрольные точки</translation>
    </message>
    <message>
        <source>Test points for comp. temperature 0 °C</source>
        <translation>Контрольные точки при темп. компенсации 0 °C</translation>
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
    <name>KTOOLS</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Table parameters&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Параметры таблицы&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Physical type of sensor connected</source>
        <translation>Физический тип подключённого датчика</translation>
    </message>
    <message>
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <source>Characteristic of temperature sensor</source>
        <translation>Характеристика датчика температуры</translation>
    </message>
    <message>
        <source>Base resistance</source>
        <translation>Базовое сопротивление</translation>
    </message>
    <message>
        <source>50 Ohm</source>
        <translation>50 Ом</translation>
    </message>
    <message>
        <source>100 Ohm</source>
        <translation>100 Ом</translation>
    </message>
    <message>
        <source>Sensor base resistance</source>
        <translation>Базовое сопротивление датчика</translation>
    </message>
    <message>
        <source>T max</source>
        <translation>T макс.</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Upper bound on temperature</source>
        <translation>Верхняя граница температуры</translation>
    </message>
    <message>
        <source>T min</source>
        <translation>T мин.</translation>
    </message>
    <message>
        <source>Lower bound on temperature</source>
        <translation>Нижняя граница температуры</translation>
    </message>
    <message>
        <source>V max</source>
        <translation>U макс.</translation>
    </message>
    <message>
        <source> mV</source>
        <translation> мВ</translation>
    </message>
    <message>
        <source>Upper bound on voltage</source>
        <translation>Верхняя граница напряжения</translation>
    </message>
    <message>
        <source>V min</source>
        <translation>U мин.</translation>
    </message>
    <message>
        <source>Lower bound on voltage</source>
        <translation>Нижняя граница напряжения</translation>
    </message>
    <message>
        <source>R max</source>
        <translation>R макс.</translation>
    </message>
    <message>
        <source> Ohm</source>
        <translation> Ом</translation>
    </message>
    <message>
        <source>Upper bound on resistance</source>
        <translation>Верхняя граница сопротивления</translation>
    </message>
    <message>
        <source>R min</source>
        <translation>R мин.</translation>
    </message>
    <message>
        <source>Lower bound on resistance</source>
        <translation>Нижняя граница сопротивления</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>4..20 mA</source>
        <translation>4..20 мА</translation>
    </message>
    <message>
        <source>20..4 mA</source>
        <translation>20..4 мА</translation>
    </message>
    <message>
        <source>Output signal polarity</source>
        <translation>Полярность выходного сигнала</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Calculator&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Калькулятор&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;i&gt;Device input</source>
        <translation>&lt;b&gt;&lt;i&gt;Вход прибора</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
    <message>
        <source>Set input temperature</source>
        <translation>Задать входную температуру</translation>
    </message>
    <message>
        <source>Input value</source>
        <translation>Входная величина</translation>
    </message>
    <message>
        <source>Set physical input value</source>
        <translation>Задать физическую входную величину</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;i&gt;Compensation</source>
        <translation>&lt;b&gt;&lt;i&gt;Компенсация</translation>
    </message>
    <message>
        <source>Compensation temperature</source>
        <translation>Температура спая</translation>
    </message>
    <message>
        <source>Set compensation temperature</source>
        <translation>Задать температуру холодного спая</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;i&gt;Device output</source>
        <translation>&lt;b&gt;&lt;i&gt;Выход прибора</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;i&gt;Device output (compensated)</source>
        <translation>&lt;b&gt;&lt;i&gt;Выход прибора (с&#xa0;компенсацией)</translation>
    </message>
    <message>
        <source>Output max value</source>
        <translation>Максимум выхода</translation>
    </message>
    <message>
        <source>Output value</source>
        <translation>Выходная величина</translation>
    </message>
    <message>
        <source>Set output value</source>
        <translation>Задать выходную величину</translation>
    </message>
    <message>
        <source>Output min value</source>
        <translation>Минимум выхода</translation>
    </message>
    <message>
        <source>Reference points table</source>
        <translation>Таблица контрольных точек</translation>
    </message>
    <message>
        <source>Test point count</source>
        <translation>Число контрольных точек</translation>
    </message>
    <message>
        <source>Number of table rows (equidistant)</source>
        <translation>Число строк таблицы (равноотстоящих)</translation>
    </message>
    <message>
        <source>Border offset</source>
        <translation>Отступ от границ</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Offset of top and bottom edge of the set range</source>
        <translation>Отступ от верхней и нижней границ заданного диапазона</translation>
    </message>
</context>
<context>
    <name>KVRT271Device</name>
    <message>
        <source>shown with Advanced settings, when the other channel&apos;s thermocouple is compensated by this channel</source>
        <translation>показывается в режиме «Дополнительные настройки», когда термопара другого канала компенсируется этим каналом</translation>
    </message>
</context>
<context>
    <name>KVRT670Device</name>
    <message>
        <source>offered while no output is off and the other channel does not split</source>
        <translation>доступно, когда ни один выход не выключен и другой канал не размножает сигнал</translation>
    </message>
    <message>
        <source>%1, break timeout %2</source>
        <translation>%1, тайм-аут обрыва связи %2</translation>
    </message>
</context>
<context>
    <name>KVRTx7x</name>
    <message>
        <source>Compared</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>!!!</source>
        <translation>!!!</translation>
    </message>
    <message>
        <source>Compare 1</source>
        <translation>Сравнение 1</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Вход</translation>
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
        <source>Input mode</source>
        <translation>Режим входа</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Physical type of sensor connected</source>
        <translation>Физический тип подключённого датчика</translation>
    </message>
    <message>
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <source>Characteristic of temperature sensor</source>
        <translation>Характеристика датчика температуры</translation>
    </message>
    <message>
        <source>Base resistance</source>
        <translation>Базовое сопротивление</translation>
    </message>
    <message>
        <source>50 Ohm</source>
        <translation>50 Ом</translation>
    </message>
    <message>
        <source>100 Ohm</source>
        <translation>100 Ом</translation>
    </message>
    <message>
        <source>Sensor base resistance</source>
        <translation>Базовое сопротивление датчика</translation>
    </message>
    <message>
        <source>T max</source>
        <translation>T макс.</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Upper bound on temperature</source>
        <translation>Верхняя граница температуры</translation>
    </message>
    <message>
        <source>T min</source>
        <translation>T мин.</translation>
    </message>
    <message>
        <source>Lower bound on temperature</source>
        <translation>Нижняя граница температуры</translation>
    </message>
    <message>
        <source>U max</source>
        <translation>U макс.</translation>
    </message>
    <message>
        <source> mV</source>
        <translation> мВ</translation>
    </message>
    <message>
        <source>Upper bound on voltage</source>
        <translation>Верхняя граница напряжения</translation>
    </message>
    <message>
        <source>U min</source>
        <translation>U мин.</translation>
    </message>
    <message>
        <source>Lower bound on voltage</source>
        <translation>Нижняя граница напряжения</translation>
    </message>
    <message>
        <source>R max</source>
        <translation>R макс.</translation>
    </message>
    <message>
        <source> Ohm</source>
        <translation> Ом</translation>
    </message>
    <message>
        <source>Upper bound on resistance</source>
        <translation>Верхняя граница сопротивления</translation>
    </message>
    <message>
        <source>R min</source>
        <translation>R мин.</translation>
    </message>
    <message>
        <source>Lower bound on resistance</source>
        <translation>Нижняя граница сопротивления</translation>
    </message>
    <message>
        <source>Connection type</source>
        <translation>Схема подключения</translation>
    </message>
    <message>
        <source>2 wires</source>
        <translation>2-проводная</translation>
    </message>
    <message>
        <source>3 wires</source>
        <translation>3-проводная</translation>
    </message>
    <message>
        <source>4 wires</source>
        <translation>4-проводная</translation>
    </message>
    <message>
        <source>Type of sensor connection</source>
        <translation>Схема подключения датчика</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Встроенная</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручная</translation>
    </message>
    <message>
        <source>Cold junction compensation type</source>
        <translation>Способ компенсации холодного спая</translation>
    </message>
    <message>
        <source>Set cold junction temperature</source>
        <translation>Задать температуру холодного спая</translation>
    </message>
    <message>
        <source>Wire compensation</source>
        <translation>Компенсация проводов</translation>
    </message>
    <message>
        <source>Sensors wires compensation</source>
        <translation>Компенсация сопротивления проводов датчика</translation>
    </message>
    <message>
        <source>Equivalent temperature</source>
        <translation>Эквивалентная температура</translation>
    </message>
    <message>
        <source>Temperature equivalent to sensor wires resistance</source>
        <translation>Температура, эквивалентная сопротивлению проводов датчика</translation>
    </message>
    <message>
        <source>Wire resistance</source>
        <translation>Сопротивление проводов</translation>
    </message>
    <message>
        <source>Sensor wires resistance</source>
        <translation>Сопротивление проводов датчика</translation>
    </message>
    <message>
        <source>Threshold mode</source>
        <translation>Режим уставок</translation>
    </message>
    <message>
        <source>Threshold mode of input signal</source>
        <translation>Режим уставок входного сигнала</translation>
    </message>
    <message>
        <source>High threshold</source>
        <translation>Верхняя уставка</translation>
    </message>
    <message>
        <source>High threshold of input signal</source>
        <translation>Верхняя уставка входного сигнала</translation>
    </message>
    <message>
        <source>Low threshold</source>
        <translation>Нижняя уставка</translation>
    </message>
    <message>
        <source>Low threshold of input signal</source>
        <translation>Нижняя уставка входного сигнала</translation>
    </message>
    <message>
        <source>Splitting to outputs</source>
        <translation>Размножение на выходы</translation>
    </message>
    <message>
        <source>Use measured signal on both outputs</source>
        <translation>Выдавать измеренный сигнал на оба выхода</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Output signal type</source>
        <translation>Тип выходного сигнала</translation>
    </message>
    <message>
        <source>First remark for current device mode</source>
        <translation>Первое примечание к текущему режиму прибора</translation>
    </message>
    <message>
        <source>Second remark for current device mode</source>
        <translation>Второе примечание к текущему режиму прибора</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot;font-size:10pt; font-weight:600;&quot;&gt;Additional settings&lt;/span&gt;&lt;/p&gt;&lt;p align=&quot;justify&quot;&gt;Attention! All additional settings must be adjusted by trained personnel. Consult user manual before changing any of the following settings.&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot;font-size:10pt; font-weight:600;&quot;&gt;Дополнительные настройки&lt;/span&gt;&lt;/p&gt;&lt;p align=&quot;justify&quot;&gt;Внимание! Все дополнительные настройки должен изменять обученный персонал. Прежде чем менять любую из следующих настроек, обратитесь к руководству по эксплуатации.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Threshold delay</source>
        <translation>Задержка срабатывания</translation>
    </message>
    <message>
        <source> clk</source>
        <translation> такт.</translation>
    </message>
    <message>
        <source>Delay of threshold action</source>
        <translation>Задержка срабатывания уставки</translation>
    </message>
    <message>
        <source>Sample frequency</source>
        <translation>Частота опроса</translation>
    </message>
    <message>
        <source>Acquisition frequency of internal ADC</source>
        <translation>Частота опроса встроенного АЦП</translation>
    </message>
    <message>
        <source>Output action</source>
        <translation>Действие выхода</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Аналоговый</translation>
    </message>
    <message>
        <source>Discrete</source>
        <translation>Дискретный</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Не используется</translation>
    </message>
    <message>
        <source>What to set output to?</source>
        <translation>Что выдавать на выход?</translation>
    </message>
    <message>
        <source>Input filter type</source>
        <translation>Тип входного фильтра</translation>
    </message>
    <message>
        <source>No filter</source>
        <translation>Без фильтра</translation>
    </message>
    <message>
        <source>Running average</source>
        <translation>Скользящее среднее</translation>
    </message>
    <message>
        <source>Alpha-beta filter</source>
        <translation>Альфа-бета фильтр</translation>
    </message>
    <message>
        <source>Type of filter to apply to input data</source>
        <translation>Тип фильтра входных данных</translation>
    </message>
    <message>
        <source>Averaging window</source>
        <translation>Окно усреднения</translation>
    </message>
    <message>
        <source>Number of latest measures to average</source>
        <translation>Число последних измерений для усреднения</translation>
    </message>
    <message>
        <source>Filter &quot;power&quot;</source>
        <translation>Сила фильтра</translation>
    </message>
    <message>
        <source>The more, the longer the response of the filter</source>
        <translation>Чем больше, тем дольше отклик фильтра</translation>
    </message>
    <message>
        <source>Alpha parameter</source>
        <translation>Параметр альфа</translation>
    </message>
    <message>
        <source>Alpha parameter of α-β filter</source>
        <translation>Параметр альфа α-β фильтра</translation>
    </message>
    <message>
        <source>Beta parameter</source>
        <translation>Параметр бета</translation>
    </message>
    <message>
        <source>Beta parameter of α-β filter</source>
        <translation>Параметр бета α-β фильтра</translation>
    </message>
    <message>
        <source>Glitch filter</source>
        <translation>Фильтр выбросов</translation>
    </message>
    <message>
        <source>Glitch detection algorithm</source>
        <translation>Алгоритм обнаружения выбросов</translation>
    </message>
    <message>
        <source>Glitch max duration</source>
        <translation>Макс. длительность выброса</translation>
    </message>
    <message>
        <source>A glitch longer than this is not considered a glitch</source>
        <translation>Более длительное отклонение не считается выбросом</translation>
    </message>
    <message>
        <source>Data path schema</source>
        <translation>Схема тракта данных</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:10pt; font-weight:600;&quot;&gt;Abbreviations:&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:10pt;&quot;&gt;CJ - cold junction compensation&lt;/span&gt;&lt;br/&gt;DSP - digital signal processing&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:10pt; font-weight:600;&quot;&gt;Сокращения:&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:10pt;&quot;&gt;ТК - компенсация холодного спая&lt;/span&gt;&lt;br/&gt;ЦОС - цифровая обработка сигнала&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Cold junction temperature</source>
        <translation>Температура спая</translation>
    </message>
    <message>
        <source>Cold junction compensation</source>
        <translation>Компенсация спая</translation>
    </message>
    <message>
        <source>Both thresholds</source>
        <translation>Обе уставки</translation>
    </message>
</context>
<context>
    <name>KVRTx7xDevice</name>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message>
        <source>Hz (a)</source>
        <translation>Гц (a)</translation>
    </message>
    <message>
        <source>Hz (b)</source>
        <translation>Гц (b)</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>universal %1 device. Provides signal reception %2, its linearization</source>
        <translation>универсальный %1 прибор. Обеспечивает приём сигнала %2, его линеаризацию</translation>
    </message>
    <message>
        <source>double channel</source>
        <translation>двухканальный</translation>
    </message>
    <message>
        <source>single channel</source>
        <translation>одноканальный</translation>
    </message>
    <message>
        <source>from thermoresistance only</source>
        <translation>только от термосопротивления</translation>
    </message>
    <message>
        <source>from thermocouple and thermoresistance</source>
        <translation>от термопары и термосопротивления</translation>
    </message>
    <message>
        <source> and conversion into unified signal 4..20 mA.</source>
        <translation> и преобразование в унифицированный сигнал 4..20 мА.</translation>
    </message>
    <message>
        <source>Other channel</source>
        <translation>Другой канал</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Unsupported</source>
        <translation>Не поддерживается</translation>
    </message>
    <message>
        <source>unknown sensor</source>
        <translation>неизвестный датчик</translation>
    </message>
    <message>
        <source>unknown sensor (%1)</source>
        <translation>неизвестный датчик (%1)</translation>
    </message>
    <message>
        <source>Thermocouple compensation configuration is incorrect.</source>
        <translation>Настройка компенсации термопары неверна.</translation>
    </message>
    <message>
        <source> Unable to write this data</source>
        <translation> Не удаётся записать эти данные</translation>
    </message>
    <message>
        <source>Configuration data error</source>
        <translation>Ошибка данных конфигурации</translation>
    </message>
    <message>
        <source>Channel %1: range of input signal is too small.</source>
        <translation>Канал %1: диапазон входного сигнала слишком мал.</translation>
    </message>
    <message>
        <source>Channel %1: %2 (%3) is not below %4 (%5).</source>
        <translation>Канал %1: %2 (%3) не меньше, чем %4 (%5).</translation>
    </message>
    <message>
        <source>Channel %1: the range from %2 to %3 is narrower than %4%5, the least this sensor allows.</source>
        <translation>Канал %1: диапазон от %2 до %3 уже %4%5 — наименьшего, допустимого для этого датчика.</translation>
    </message>
    <message>
        <source>Channel %1: the sensor of the configuration is not in the database. Configuration capabilities are limited.</source>
        <translation>Канал %1: датчик из конфигурации отсутствует в базе. Возможности настройки ограничены.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> или </translation>
    </message>
    <message>
        <source>shown when %1 is %2</source>
        <translation>показывается, когда %1 — %2</translation>
    </message>
    <message>
        <source>shown with Advanced settings</source>
        <translation>показывается в режиме «Дополнительные настройки»</translation>
    </message>
    <message>
        <source>channel 1: %1, channel 2: %2 (a value typed here sets both)</source>
        <translation>канал 1: %1, канал 2: %2 (введённое здесь значение задаёт оба)</translation>
    </message>
    <message>
        <source>The device or the file gave channel 1: %1, channel 2: %2.
This box holds one value for both channels: a value typed here sets both.</source>
        <translation>Прибор или файл содержит: канал 1: %1, канал 2: %2.
Это поле хранит одно значение для обоих каналов: введённое здесь значение задаёт оба.</translation>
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
        <source>Communication</source>
        <translation>Связь</translation>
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
