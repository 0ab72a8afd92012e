/*
 * Pairs the two records' shown lines by name, searching linearly. Fields changed or gone from the
 * newer record come first, in the older record's order. Fields only the newer record has follow,
 * in its order.
 */
#include "cli/FieldDiff.h"

#include <cstring>

namespace {

const ItemView::Line *lineNamed(const std::vector<ItemView::Line> &lines, const char *name)
{
    for (const ItemView::Line &line : lines) {
        if (std::strcmp(line.name, name) == 0)
            return &line;
    }
    return nullptr;
}

QByteArray change(const char *name, const QByteArray &before, const QByteArray &after)
{
    return QByteArray(name) + ": " + before + " -> " + after;
}

} // namespace

QByteArrayList FieldDiff::lines(const ItemView &before, const ItemView &after)
{
    const std::vector<ItemView::Line> old = before.lines();
    const std::vector<ItemView::Line> now = after.lines();
    QByteArrayList changes;
    for (const ItemView::Line &line : old) {
        const ItemView::Line *other = lineNamed(now, line.name);
        // A name missing from the newer lines shows its old value against absent(). Equal values
        // add nothing.
        if (!other)
            changes.append(change(line.name, line.value, absent()));
        else if (other->value != line.value)
            changes.append(change(line.name, line.value, other->value));
    }
    // This pass only catches names the older record lacks; names both records have were settled
    // above.
    for (const ItemView::Line &line : now) {
        if (!lineNamed(old, line.name))
            changes.append(change(line.name, absent(), line.value));
    }
    return changes;
}
