#pragma once

#include <QIntValidator>

// The validator of a slave's Modbus address (1 to 247): no leading zero,
// sign or blank; every acceptable text is announced with accepted().
class TAddrValidator : public QIntValidator
{
    Q_OBJECT
public:
    explicit TAddrValidator(QObject* parent = nullptr);

    State validate(QString& text, int& pos) const override;

signals:
    void accepted() const;
};
