/*
 * Shows one grid cell by switching its background, block and selection pictures. SetInfo must come
 * first, as it finds the pictures the other methods work on; a missing one is logged and then
 * skipped.
 */
#include "blocks1010/Box.h"

#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard::blocks1010 {

std::string BlockSpritePath(BoxType type) { return "Star1010/Sprites/" + SpriteNameOf(type); }

void Box::SetInfo(engine::GameObject& object, int r, int c) {
    row = r;
    col = c;
    obj = &object;
    backGroud = object.Find("Sprite");
    engine::GameObject* block = object.Find("Sprite_box");
    box = block ? block->GetComponent<engine::SpriteRenderer>() : nullptr;
    selectObj = object.Find("Sprite_select");
    typeNow = BoxType::NONE;
    if (!backGroud || !box || !selectObj) object.engine().log().Error("grid cell \"" + object.name() + "\" lacks a picture");
}

void Box::SetType(BoxType type) {
    if (box) box->gameObject().SetActive(type != BoxType::NONE);
    if (backGroud) backGroud->SetActive(type == BoxType::NONE);
    SetNotice(false);
    // The pictures were already switched above, so a repeated type still restores them and clears
    // the notice; only the sprite lookup is saved.
    if (type == typeNow) return;
    typeNow = type;
    if (type != BoxType::NONE && box) box->sprite = box->gameObject().engine().resources().GetSprite(BlockSpritePath(type));
}

void Box::SetNotice(bool show) {
    if (selectObj) selectObj->SetActive(show);
}

void Box::ReSetMateral() {
    engine::GameObject* o = obj.get();
    if (!o) return;
    // Starting again from full size replaces a vanish still running on this cell.
    o->localScale = {1, 1};
    o->engine()
        .tweens()
        .ScaleTo(*o, {0, 0}, kVanishSeconds)
        .Ease("linear")
        .OnComplete([this, cell = obj] {
            if (!cell) return;
            cell->localScale = {1, 1};
            // The type is read when the shrinking ends, so a block placed meanwhile stays shown.
            if (typeNow == BoxType::NONE) SetType(BoxType::NONE);
        });
}

void Box::ResetLook() {
    if (engine::GameObject* o = obj.get()) {
        // Without this, a running vanish would go on shrinking the cell after the reset.
        o->engine().tweens().Kill(*o);
        o->localScale = {1, 1};
    }
}

}  // namespace orchard::blocks1010
