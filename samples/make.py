#!/usr/bin/env python3
"""Writes the sample documents in the layout WORDSTAR gives a text: lines of at most 65
characters, a soft line end (141 then 138) inside a paragraph, CR LF after a paragraph,
paragraphs indented by five blanks, and the end-of-text mark 26 filling the last block."""
import os
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
SOFT = b"\x8d\x8a"
HARD = b"\r\n"


def paragraph(body, indent="     ", number=None):
    head = indent + (f"{number}.  " if number is not None else "")
    lines = textwrap.wrap(body, width=65, initial_indent=head, subsequent_indent="",
                          break_long_words=False)
    return SOFT.join(l.encode("cp437") for l in lines) + HARD


def line(t=""):
    return t.encode("cp437") + HARD


def finish(body, fill):
    body += b"\x1a"
    while len(body) % 128:
        body += fill
    return body


def write(name, body):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(body)


letter = b"".join([
    line("                                        Willow Lane Garden Club"),
    line("                                        14 Orchard Row"),
    line(),
    line("Dear members,"),
    line(),
    paragraph("The spring show is only six weeks away, and the committee would "
              "like to thank everyone who has already sent in an entry form. This "
              "year we have room for forty tables in the church hall, so there is "
              "space for newcomers as well as for the old hands."),
    line(),
    paragraph("Please bring your seedlings on the Friday evening before the show. "
              "The doors open at six o'clock and the judging starts at nine sharp "
              "on Saturday morning. Labels will be handed out at the door."),
    line(),
    line("      Note: the raffle table needs two more helpers."),
    line(),
    paragraph("Tea and cakes will be served all afternoon. Any member who can bake "
              "a sponge, a fruit loaf or a tray of scones is asked to tell Mrs. "
              "Hollis by the end of the month, so that we do not end up with "
              "twelve lemon drizzles and nothing else."),
    line(),
    line("Yours in the soil,"),
    line(),
    line("Agnes Pellow, Secretary"),
])
write("LETTER.DOC", finish(letter, b"\x1a"))

minutes = b"".join([
    line("                  MINUTES OF THE PARISH HALL COMMITTEE"),
    line("                        held on the third of March"),
    line(),
    paragraph("Present were the chairman, the treasurer, the secretary and four "
              "members. Apologies were received from Mr. Dunmore, who is away "
              "visiting his sister.", number=1),
    line(),
    paragraph("The minutes of the last meeting were read and signed as a true "
              "record. There were no matters arising that are not covered below.",
              number=2),
    line(),
    paragraph("The treasurer reported a balance of four hundred and twelve pounds. "
              "The boiler repair has been paid for, and the insurance is due again "
              "in June. He proposed that the letting fee for the small room be "
              "raised by fifty pence an hour; this was agreed by all.", number=3),
    line(),
    line("      (The figures are attached on a separate sheet.)"),
    line(),
    paragraph("The roof over the kitchen still leaks in heavy rain. Two builders "
              "have been asked for a price and the committee will choose between "
              "them at the next meeting.", number=4),
    line(),
    paragraph("There being no other business, the meeting closed at half past "
              "nine.", number=5),
])
write("MINUTES.DOC", finish(minutes, b"\x1a"))

story = b"".join([
    line("                          THE LAMP ON THE QUAY"),
    line(),
    paragraph("Every night for thirty years old Tamsin had lit the lamp at the end "
              "of the quay, and every night she had watched the boats come in under "
              "it, one after another, until the last of them was tied up and the "
              "harbour lay quiet."),
    line(),
    paragraph("On the night of the great storm the wind blew so hard that the "
              "flame went out three times. Three times she climbed the ladder with "
              "her matches, and three times the rain found its way under the glass."),
    line(),
    paragraph("When at last the lamp held, she saw a small boat far out beyond the "
              "rocks, turning and turning as if it did not know where the land was. "
              "She stood on the quay and swung her own lantern until her arms ached."),
    line(),
    paragraph("In the morning the fishermen found the boat drawn up safe on the "
              "shingle, and a boy asleep in the bottom of it, wrapped in an old "
              "sail. Nobody ever learned where he had come from, but he stayed, and "
              "in time it was he who lit the lamp."),
])
write("STORY.DOC", finish(story, b"\x00"))
