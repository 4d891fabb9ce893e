#pragma once
#include "platform/awesome/qtawesome.h"

namespace el {

// The process-wide icon-font object.
class Awesome : public fa::QtAwesome
{
    Q_OBJECT
public:
    static Awesome* instance();

private:
    Awesome() = default;
};

} // namespace el
