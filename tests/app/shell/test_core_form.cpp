/*
 * Checks the form that Ui_core builds on a plain QMainWindow: which buttons and labels show once
 * it is set up, their starting texts, icons and styles, the order of the button column, and where
 * a tab bar put into the header's tab layout lands. Each test builds its own window and form, so
 * no state passes from one test to the next.
 */
#include "kshell.h"
#include "ui_core.h"

#include <QMainWindow>
#include <QTabBar>
#include <QtTest>

class TestForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initShellResources(); }

    void everythingVisibleAfterSetup()
    {
        QMainWindow w;
        Ui_core ui;
        ui.setupUi(&w);
        w.show();
        QCOMPARE(w.objectName(), QString("core"));
        QCOMPARE(w.windowTitle(), QString("Device configurator"));
        // Every push button on the form must show, and a failure names the hidden one.
        for (QWidget* b : w.findChildren<QPushButton*>())
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        for (QLabel* l : {ui.device_addr, ui.device_conn, ui.device_name, ui.device_label, ui.device_version,
                          ui.mfg_label, ui.mfg_number, ui.boot_label, ui.boot_version})
            QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
        QCOMPARE(ui.mfg_number->text(), QString("00000000"));
        QCOMPARE(ui.my_version->text(), QString("dumb"));
        QCOMPARE(ui.workspace->count(), 1);
        QCOMPARE(ui.workspace->widget(0), ui.showcase);
        QCOMPARE(ui.showcase_lay->count(), 1);
        QCOMPARE(ui.showcase_lay->itemAt(0)->widget(), static_cast<QWidget*>(ui.scrollArea));
        QVERIFY(!ui.pbar->isTextVisible());
        QVERIFY(!ui.exit_btn->icon().isNull());
        QVERIFY(ui.compare_to_file_btn->icon().isNull());
        QVERIFY(ui.read_bin_file_btn->toolTip().isEmpty());
        QCOMPARE(ui.compare_to_device_btn->styleSheet(), QString("padding-left:30px;"));
    }

    void buttonColumn()
    {
        QMainWindow w;
        Ui_core ui;
        ui.setupUi(&w);
        w.resize(1200, 900);
        w.show();
        // Waits up to 30 s for the window to be exposed, so the layouts have set real sizes before
        // any geometry is compared.
        QVERIFY(QTest::qWaitForWindowExposed(&w, 30000));
        QVERIFY(ui.button_shed->width() >= 180);
        // The free height of the column lies below the last button.
        const int bottom = ui.write_bin_file_btn->geometry().bottom();
        QVERIFY(ui.button_shed->height() - bottom > 100);
        // Buttons stack from the top down: exit above back, and upgrade above set number.
        QVERIFY(ui.exit_btn->geometry().top() < ui.back_btn->geometry().top());
        QVERIFY(ui.upgrade_btn->geometry().top() < ui.set_number_btn->geometry().top());
    }

    void tabBarSitsLeft()
    {
        QMainWindow w;
        Ui_core ui;
        ui.setupUi(&w);
        w.resize(1200, 900);
        auto* tabs = new QTabBar;
        tabs->addTab("One");
        tabs->addTab("Two");
        // Index 0 puts the tab bar before the layout's spacer, which is then at index 1 and pushes
        // the bar to the left.
        ui.tabbar_lay->insertWidget(0, tabs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 30000));
        QCOMPARE(ui.tabbar_lay->itemAt(0)->widget(), static_cast<QWidget*>(tabs));
        QVERIFY(ui.tabbar_lay->itemAt(1)->spacerItem());
        QVERIFY(tabs->geometry().left() < ui.tabbar_lay->itemAt(1)->geometry().left());
        // The tab bar sits at the bottom of the header.
        QVERIFY(tabs->mapTo(ui.header, QPoint(0, tabs->height())).y() >= ui.header->height() - 2);
    }
};

QTEST_MAIN(TestForm)
#include "test_core_form.moc"
