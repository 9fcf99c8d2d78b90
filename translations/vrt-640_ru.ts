<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KVRT640</name>
    <message>
        <source>Slots</source>
        <translation>Места</translation>
    </message>
    <message>
        <source>Select the module you have put into this slot</source>
        <translation>Выберите модуль, установленный на это место</translation>
    </message>
    <message>
        <source>When set, this error is accounted for in global module error indication</source>
        <translation>Если отмечено, эта ошибка учитывается в общей индикации ошибки модуля</translation>
    </message>
    <message>
        <source>Module with 16 places.</source>
        <translation>Модуль на 16 мест.</translation>
    </message>
    <message>
        <source>Module with 8 places.</source>
        <translation>Модуль на 8 мест.</translation>
    </message>
    <message>
        <source>Individual configuration may be lost</source>
        <translation>Индивидуальная конфигурация может быть потеряна</translation>
    </message>
    <message>
        <source>Do you want to set all slots in the group to the same settings?</source>
        <translation>Задать всем местам группы одинаковые настройки?</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Fault status reset</source>
        <translation>Сброс статуса неисправности</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>By Modbus cell reading</source>
        <translation>По чтению ячейки Modbus</translation>
    </message>
    <message>
        <source>Reset mode of fault status in Modbus cell</source>
        <translation>Режим сброса статуса неисправности в ячейке Modbus</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Конфигурация</translation>
    </message>
    <message>
        <source>Grouped</source>
        <translation>Групповая</translation>
    </message>
    <message>
        <source>Individual</source>
        <translation>Индивидуальная</translation>
    </message>
    <message>
        <source>M1-M8</source>
        <translation>М1-М8</translation>
    </message>
    <message>
        <source>M9-M16</source>
        <translation>М9-М16</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>M1</source>
        <translation>М1</translation>
    </message>
    <message>
        <source>M2</source>
        <translation>М2</translation>
    </message>
    <message>
        <source>M3</source>
        <translation>М3</translation>
    </message>
    <message>
        <source>M4</source>
        <translation>М4</translation>
    </message>
    <message>
        <source>M5</source>
        <translation>М5</translation>
    </message>
    <message>
        <source>M6</source>
        <translation>М6</translation>
    </message>
    <message>
        <source>M7</source>
        <translation>М7</translation>
    </message>
    <message>
        <source>M8</source>
        <translation>М8</translation>
    </message>
    <message>
        <source>M9</source>
        <translation>М9</translation>
    </message>
    <message>
        <source>M10</source>
        <translation>М10</translation>
    </message>
    <message>
        <source>M11</source>
        <translation>М11</translation>
    </message>
    <message>
        <source>M12</source>
        <translation>М12</translation>
    </message>
    <message>
        <source>M13</source>
        <translation>М13</translation>
    </message>
    <message>
        <source>M14</source>
        <translation>М14</translation>
    </message>
    <message>
        <source>M15</source>
        <translation>М15</translation>
    </message>
    <message>
        <source>M16</source>
        <translation>М16</translation>
    </message>
    <message>
        <source>unknown (%1)</source>
        <translation>неизвестно (%1)</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Slot M%1, not on this carrier&apos;s page: module id %2, which the carrier cannot store (reset defaults or open a file that sets it)</source>
        <translation>Место M%1, которого нет на странице этого прибора: код модуля %2, который прибор сохранить не может (сбросьте настройки или откройте файл, задающий это место)</translation>
    </message>
    <message>
        <source>The file gave places this carrier does not show what the carrier cannot store:</source>
        <translation>Файл задал местам, которых нет на странице этого прибора, то, что прибор сохранить не может:</translation>
    </message>
    <message>
        <source>Nothing was written to the device</source>
        <translation>В прибор ничего не записано</translation>
    </message>
</context>
<context>
    <name>KVRT640ModuleDescr</name>
    <message>
        <source>Unmonitored</source>
        <translation>Без контроля</translation>
    </message>
    <message>
        <source>1 channel monitored</source>
        <translation>Контроль 1 канала</translation>
    </message>
    <message>
        <source>2 channels monitored</source>
        <translation>Контроль 2 каналов</translation>
    </message>
    <message>
        <source>VRT-670-10X</source>
        <translation>ВРТ-670-10X</translation>
    </message>
    <message>
        <source>VRT-670-11X</source>
        <translation>ВРТ-670-11X</translation>
    </message>
    <message>
        <source>VRT-670-12X</source>
        <translation>ВРТ-670-12X</translation>
    </message>
    <message>
        <source>VRT-670-20X</source>
        <translation>ВРТ-670-20X</translation>
    </message>
    <message>
        <source>VRT-670-22X</source>
        <translation>ВРТ-670-22X</translation>
    </message>
    <message>
        <source>VRT-5XX</source>
        <translation>ВРТ-5XX</translation>
    </message>
    <message>
        <source>VRT-735</source>
        <translation>ВРТ-735</translation>
    </message>
</context>
<context>
    <name>KVRT640Plug</name>
    <message>
        <source>VRT-640-102</source>
        <translation>ВРТ-640-102</translation>
    </message>
    <message>
        <source>VRT-640-202</source>
        <translation>ВРТ-640-202</translation>
    </message>
    <message>
        <source>VRT-640</source>
        <translation>ВРТ-640</translation>
    </message>
    <message>
        <source>The VRT-640 devices are carriers with 8 or 16 places that connect barrier modules to a PLC. They keep wiring errors down, take a duplicated power supply with diagnostics of each source, and locate a fault of an installed module down to one channel.</source>
        <translation>Модули ВРТ-640 на 8/16 мест для сопряжения с ПЛК. Обеспечивают минимизацию ошибок монтажа, организацию резервированного питания с индивидуальной диагностикой источников и адресное определение неисправностей установленных модулей с локализацией до 1 канала.</translation>
    </message>
</context>
</TS>
