#pragma once
// The competition the set-up pages edit: the championship's current one.
class _Competition;

// The championship's current competition, or null.
_Competition* editedCompetition();

// Loads the edited competition into a page's model and shows it as it stands in the file: show()
// fills the page, then the model counts as unchanged and the Save button is off. Null, the page
// left as it was, when no competition is edited.
template <typename Model, typename SaveButton, typename Show>
_Competition* loadEditedCompetition(Model& model, SaveButton* save, Show show) {
    _Competition* pComp = editedCompetition();
    if (pComp == nullptr) {
        return nullptr;
    }
    model.reset();
    model.load(pComp);
    show();
    model.setChanged(false);
    save->setEnabled(false);
    return pComp;
}
