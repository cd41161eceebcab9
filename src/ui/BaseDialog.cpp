/*
 * Looks up an opening parameter in place; SetParameter invalidates the returned pointer.
 */
#include "ui/BaseDialog.h"

const std::any* BaseDialog::GetParameter(const std::string& key) const {
    if (!mParameters) return nullptr;
    auto it = mParameters->find(key);
    return it == mParameters->end() ? nullptr : &it->second;
}
