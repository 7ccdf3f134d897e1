// The maker's texts shown and printed by the viewer (code page 437 bytes).
#include "viewer/viewer.h"

namespace viewer {

// termsScreen writes one element per row from column 10 and leaves a blank row before any line
// that begins with '1', so a "10)" would get one too. The size stands in viewer.h as well; with
// fewer strings than the size, the rest would be null pointers, which termsScreen would read
// through.
const std::array<const char*, 18> termsText = {
    "Marsh Gem Video Poker - Terms of Use",
    "Marsh Gem is free software from Cattail Hollow Games, given",
    "under the MIT licence: the file LICENSE that comes with it",
    "holds the terms in full. In short, for you who play it, copy",
    "it or pass it on:",
    "1) You may play it free, for as long as you like.",
    "2) You may copy it and give it away, or sell it, whole or in",
    "   part, with the copyright notice and the licence kept.",
    "3) You may change it and give away what you made of it.",
    "4) Marsh Gem is a game for fun: no money is won or lost. We",
    "   ask you not to use it for gambling of any kind.",
    "5) It comes as it is, without warranty of any kind; the",
    "   maker is not liable for any loss from its use.",
    "6) The fonts it carries have their own notices, in the file",
    "   FONTS.md; they go with every copy.",
    "7) Send questions and reports of faults to Cattail Hollow",
    "   Games, 12 Heron Pier Road, Fenwick Landing, LA 70999,",
    "   or call (504) 555-0142.",
};

// The first two lines also serve orderScreen as the address to order from, so they must stay in
// front. printOrderForm sets its blank lines by position in this list. The byte 0xAB is the
// one-half sign of code page 437; its escape ends at the hyphen, whereas a following letter from a
// to f would be read as part of it.
const std::array<const char*, 29> orderForm = {
    "Cattail Hollow Games, 12 Heron Pier Road",
    "Fenwick Landing, LA 70999          Telephone (504) 555-0142",
    "Please send me the Cattail Hollow Card Room games marked:",
    "Marsh Gem and Bayou Blackjack include their hand analysers",
    "at no extra charge.",
    "_______ Marsh Gem Video Poker (Joker Wild)   $19.95  _______",
    "_______ Bayou Blackjack                      $19.95  _______",
    "_______ Heron Pier Hearts                    $14.95  _______",
    "_______ Fenwick Landing Gin Rummy            $14.95  _______",
    "_______ Cypress Knee Cribbage                $14.95  _______",
    "_______ Crawfish Keno                        $12.95  _______",
    "_______ Backwater Bridge Tutor               $24.95  _______",
    "        Less $5.00 when you order two or more items  _______",
    "        Subtotal                                     _______",
    "        Shipping and handling                          $3.00",
    "        Louisiana addresses add 4% sales tax         _______",
    "        3\xAB-inch disks, add $2.00 an item  [ ]        _______",
    "        Total                                        _______",
    "Name ___________________________________________________",
    "Address ________________________________________________",
    "Apartment or suite number ________",
    "City, State, ZIP _______________________________________",
    "Telephone (optional) ___________________",
    "Check or money order enclosed for $_________",
    "                  OR",
    "Charge $_________ to my credit card:",
    "  ___ Pelican Card          ___ Egret Express",
    "Card number ___________________________  Expires _______",
    "Signature _____________________________  Date __________",
};

// Ends in a colon because orderScreen puts the address below it. Its two prices are also in
// orderForm, so a change must be made in both places.
const char* const orderPriceLine = "A new Marsh Gem disk costs $19.95 plus $3.00 shipping. Please order from:";

}  // namespace viewer
