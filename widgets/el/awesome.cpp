/*
 * Creates the shared icon-font object at the first instance() call and returns its address from
 * then on.
 */
#include "widgets/el/awesome.h"

namespace el {

Awesome* Awesome::instance()
{
    static Awesome awesome;
    return &awesome;
}

} // namespace el
