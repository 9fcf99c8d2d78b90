<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KDevice</name>
    <message>
        <source>Device settings</source>
        <translation>Настройки устройства</translation>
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
        <source>. Measured value is converting into unified signal</source>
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
</context>
<context>
    <name>core</name>
    <message>
        <source>Device configurator</source>
        <translation>Конфигуратор устройств</translation>
    </message>
</context>
</TS>
