<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KVRT820</name>
    <message>
        <source>Compared</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Optical transmitter settings</source>
        <translation>Настройки оптического передатчика</translation>
    </message>
    <message>
        <source>Commutation</source>
        <translation>Коммутация</translation>
    </message>
    <message>
        <source>Source of data to transmit into optical fiber</source>
        <translation>Источник данных для передачи в оптоволокно</translation>
    </message>
    <message>
        <source>Line coding</source>
        <translation>Линейное кодирование</translation>
    </message>
    <message>
        <source>Transmitted data frame format</source>
        <translation>Формат кадра передаваемых данных</translation>
    </message>
    <message>
        <source>Optical receiver settings</source>
        <translation>Настройки оптического приёмника</translation>
    </message>
    <message>
        <source>Destination of data received from optical fiber</source>
        <translation>Получатель данных, принятых из оптоволокна</translation>
    </message>
    <message>
        <source>Received data frame format</source>
        <translation>Формат кадра принимаемых данных</translation>
    </message>
    <message>
        <source>Port settings</source>
        <translation>Настройки портов</translation>
    </message>
    <message>
        <source>Port 1</source>
        <translation>Порт 1</translation>
    </message>
    <message>
        <source>Port 2</source>
        <translation>Порт 2</translation>
    </message>
    <message>
        <source>UART settings</source>
        <translation>Настройки UART</translation>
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
        <source>Parity</source>
        <translation>Чётность</translation>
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
        <source>Data word parity check</source>
        <translation>Контроль чётности слова данных</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>1 bit</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2 bits</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Data word stop bits count</source>
        <translation>Число стоповых битов слова данных</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Протокол</translation>
    </message>
    <message>
        <source>Serial line protocol</source>
        <translation>Протокол последовательной линии</translation>
    </message>
    <message>
        <source>Safe state</source>
        <translation>Безопасное состояние</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Используется</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Whether the device puts its outputs into a set state when the link is lost</source>
        <translation>Переводить ли выходы в заданное состояние при потере связи</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Two ports</source>
        <translation>Два порта</translation>
    </message>
    <message>
        <source>UART</source>
        <translation>UART</translation>
    </message>
    <message>
        <source>No delimiter</source>
        <translation>Без разделителя</translation>
    </message>
    <message>
        <source>7 bit with delimiter</source>
        <translation>7 бит с разделителем</translation>
    </message>
    <message>
        <source>8 bit with delimiter with recovery</source>
        <translation>8 бит с разделителем, с восстановлением</translation>
    </message>
    <message>
        <source>16 bit with delimiter with recovery</source>
        <translation>16 бит с разделителем, с восстановлением</translation>
    </message>
    <message>
        <source>7 bit with delimiter with majority</source>
        <translation>7 бит с разделителем, мажоритарное</translation>
    </message>
    <message>
        <source>8 bit with delimiter with recovery with majority</source>
        <translation>8 бит с разделителем, с восстановлением, мажоритарное</translation>
    </message>
    <message>
        <source>16 bit with delimiter with recovery with majority</source>
        <translation>16 бит с разделителем, с восстановлением, мажоритарное</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Выходы</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Входы</translation>
    </message>
    <message>
        <source>Device settings</source>
        <translation>Настройки прибора</translation>
    </message>
    <message>
        <source>Port 1 is galvanically isolated and can only work as an input.</source>
        <translation>Порт 1 имеет гальваническую развязку и может работать только на вход.</translation>
    </message>
    <message>
        <source>Port 1 is galvanically isolated and can only work as an output.</source>
        <translation>Порт 1 имеет гальваническую развязку и может работать только на выход.</translation>
    </message>
    <message>
        <source>Port 1 has no galvanic isolation.</source>
        <translation>Порт 1 выполнен без гальванической развязки.</translation>
    </message>
    <message>
        <source> Port 2 is galvanically isolated and can only work as an input.</source>
        <translation> Порт 2 имеет гальваническую развязку и может работать только на вход.</translation>
    </message>
    <message>
        <source> Port 2 is galvanically isolated and can only work as an output.</source>
        <translation> Порт 2 имеет гальваническую развязку и может работать только на выход.</translation>
    </message>
    <message>
        <source> Port 2 has no galvanic isolation.</source>
        <translation> Порт 2 выполнен без гальванической развязки.</translation>
    </message>
    <message>
        <source> The device contains only an optical transmitter.</source>
        <translation> Прибор содержит только оптический передатчик.</translation>
    </message>
    <message>
        <source> The device contains only an optical receiver.</source>
        <translation> Прибор содержит только оптический приёмник.</translation>
    </message>
    <message>
        <source> The device contains both an optical receiver and an optical transmitter.</source>
        <translation> Прибор содержит оптический приёмник и оптический передатчик.</translation>
    </message>
    <message>
        <source>UI configuration error</source>
        <translation>Ошибка конфигурации интерфейса</translation>
    </message>
    <message>
        <source>The marked port directions are not what the commutations give. Choose a commutation above: the port directions follow it.</source>
        <translation>Отмеченные направления портов не соответствуют коммутации. Выберите коммутацию выше: направления портов следуют за ней.</translation>
    </message>
    <message>
        <source>the direction follows the commutation: choose a commutation</source>
        <translation>направление следует за коммутацией: выберите коммутацию</translation>
    </message>
    <message>
        <source>shown when the receiver&apos;s %1 is %2 and %3 is %4</source>
        <translation>показывается, когда %1 приёмника — %2 и %3 — %4</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>From the device or the file: %1
The direction follows the commutations.</source>
        <translation>Из прибора или файла: %1
Направление следует за коммутациями.</translation>
    </message>
    <message>
        <source>shown when the transmitter&apos;s or the receiver&apos;s %1 is %2</source>
        <translation>показывается, когда %1 передатчика или приёмника — %2</translation>
    </message>
    <message>
        <source>shown when %1 is %2</source>
        <translation>показывается, когда %1 — %2</translation>
    </message>
    <message>
        <source>%1, %2 or %3</source>
        <translation>%1, %2 или %3</translation>
    </message>
    <message>
        <source>shown when the receiver&apos;s %1 is %2</source>
        <translation>показывается, когда %1 приёмника — %2</translation>
    </message>
    <message>
        <source>shown when the transmitter&apos;s %1 is %2, the receiver&apos;s %1 is %3 and %4 is %5</source>
        <translation>показывается, когда %1 передатчика — %2, %1 приёмника — %3 и %4 — %5</translation>
    </message>
    <message>
        <source>shown when the transmitter&apos;s %1 is %2 and the receiver&apos;s %1 is %3</source>
        <translation>показывается, когда %1 передатчика — %2 и %1 приёмника — %3</translation>
    </message>
</context>
<context>
    <name>KVRT820Plug</name>
    <message>
        <source>VRT-820-</source>
        <translation>ВРТ-820-</translation>
    </message>
    <message>
        <source>VRT-820</source>
        <translation>ВРТ-820</translation>
    </message>
    <message>
        <source>The VRT-820-XXX devices are optical transceivers of discrete and pulsed signals. When using special adapters, they ensure the transmission of data coming through the channels RS-232, RS-422, RS-485.</source>
        <translation>Приборы ВРТ-820-XXX — оптические приёмопередатчики дискретных и импульсных сигналов. При использовании специальных адаптеров они обеспечивают передачу данных, поступающих по каналам RS-232, RS-422, RS-485.</translation>
    </message>
</context>
</TS>
