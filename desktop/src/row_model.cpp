/*
 * Implements a GListModel that stores nothing but a row count. The type is registered with GObject
 * by hand on first use, and its interface functions answer from the count alone. Items are created
 * on request with their position attached, and rowOfItem() reads it back.
 */
#include "row_model.hpp"

namespace quorvex {

namespace {

// GObject casts between instance and parent pointers, so the parent has to stay the first field.
struct RowModel {
    GObject parent;
    guint count;
};

struct RowModelClass {
    GObjectClass parent;
};

GType rowModelType();

GType itemType(GListModel* /*model*/) {
    return G_TYPE_OBJECT;
}

guint itemCount(GListModel* model) {
    return reinterpret_cast<RowModel*>(model)->count;
}

gpointer item(GListModel* model, guint position) {
    if (position >= itemCount(model)) {
        return nullptr;
    }
    // The caller receives the new object's only reference, as get_item requires. Asking twice for
    // one position gives two different objects, so rows are to be compared by rowOfItem(), not by
    // pointer.
    GObject* row = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    // Position 0 becomes a null pointer, which GObject treats as no data; rowOfItem() then reads
    // null and still returns 0.
    g_object_set_data(row, "qv-row", GUINT_TO_POINTER(position));
    return row;
}

void initInterface(GListModelInterface* interface) {
    interface->get_item_type = itemType;
    interface->get_n_items = itemCount;
    interface->get_item = item;
}

void initClass(gpointer /*klass*/, gpointer /*data*/) {}
void initInstance(GTypeInstance* instance, gpointer /*klass*/) {
    reinterpret_cast<RowModel*>(instance)->count = 0;
}

GType rowModelType() {
    // A type name can be registered only once per process, so the result is kept in a static that
    // is initialized on the first call.
    static const GType type = [] {
        const GTypeInfo info{sizeof(RowModelClass), nullptr, nullptr, initClass, nullptr, nullptr,
                             sizeof(RowModel),      0,       initInstance, nullptr};
        const GType made =
            g_type_register_static(G_TYPE_OBJECT, "QuorvexRowModel", &info, GTypeFlags(0));
        const GInterfaceInfo listModel{
            [](gpointer interface, gpointer) {
                initInterface(static_cast<GListModelInterface*>(interface));
            },
            nullptr, nullptr};
        g_type_add_interface_static(made, G_TYPE_LIST_MODEL, &listModel);
        return made;
    }();
    return type;
}

} // namespace

GListModel* rowModelNew() {
    return G_LIST_MODEL(g_object_new(rowModelType(), nullptr));
}

void rowModelSetCount(GListModel* model, guint count) {
    auto* rows = reinterpret_cast<RowModel*>(model);
    const guint before = rows->count;
    if (before != count) {
        // The count is stored before the signal, because listeners ask the model again while
        // handling it. Going from 3 to 5 rows reports 3 removed and 5 added at position 0, so all
        // rows count as replaced.
        rows->count = count;
        g_list_model_items_changed(model, 0, before, count);
    }
}

guint rowOfItem(gpointer item) {
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "qv-row"));
}

} // namespace quorvex
