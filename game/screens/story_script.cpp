#include "game/screens/story_script.h"

// Each Japanese line is written in kana first (the comment above it) and then
// spelled token by token: small kana take "^", the small tsu is "x", the voicing
// marks "g" and "p" follow their kana, and the particles wa, e and o are spelled
// "ha", "he" and "wo" as they are written. There is no long-vowel mark, so the
// script keeps to words that need none.
//
// Title lines are framed by "~". English is all lower case: the detail sheet has
// no capitals, so "i" stays small, and it has no apostrophe or hyphen either.

const StoryPartScript story_pages[kStoryPartCount] = {
    // ---- 0: the opening ----
    {.page_count = 3,
     .pages =
         {
             // 0: a capsule of seeds adrift beyond pluto; one has leaves
             {.japanese =
                  {
                      // めいおうせいのかなた、こおりのちりがめぐるたいようけいのはて。
                      "meiouseinokanata,koorinotirikagmekugrutaiyoukeinohate.",
                      // そこをただようカプセルのなかに、たねのようなものがねむっている。
                      "sokowotatagyouKaHupSeRunonakani,tanenoyounamonokagnemuxteiru.",
                      // そのひとつは、すでにあざやかなみどりのはをひろげている。
                      "sonohitotuha,sutegniasagyakanamitogrinohawohirokegteiru.",
                  },
              .english =
                  {
                      "beyond pluto, at the very edge of the solar system,",
                      "in the cold drift of the edgeworth kuiper belt,",
                      "a small capsule floats through the dark.",
                      "inside it rest a few things that look like seeds.",
                      "one of them is already awake:",
                      "it bears leaves of a vivid, living green.",
                  }},
             // 1: her memory is gone but for the name of a place
             {.japanese =
                  {
                      // かのじょは、ほとんどのきおくをうしなっている。
                      "kanosig^yoha,hotonntognokiokuwousinaxteiru.",
                      // のこっているのは、あるばしょのなまえだけ。
                      "nokoxteirunoha,aruhagsi^yononamaetagke.",
                      // けれど、そのなまえをおもいだすたびに、
                      "keretog,sononamaewoomoitagsutahigni,",
                      // むねのおくが、ほんのりとあたたかくなる。
                      "munenookukag,honnnoritoatatakakunaru.",
                  },
              .english =
                  {
                      "she has lost nearly all of her memories.",
                      "only one thing remains: the name of a place.",
                      "she does not know where it is, or what it was to her.",
                      "yet whenever she calls that name to mind,",
                      "a gentle warmth spreads through her heart.",
                  }},
             // 2: she sets out for the earth, planet by planet
             {.japanese =
                  {
                      // ~ちきゅう__~
                      "~tiki^yuu__~",
                      // そのかすかなきおくをたよりに、
                      "sonokasukanakiokuwotayorini,",
                      // かのじょはちきゅうをめざして、ほしからほしへとわたってゆく。
                      "kanosig^yohatiki^yuuwomesagsite,hosikarahosihetowataxteyuku.",
                      // ほしぼしのまわりにただようがれきを、
                      "hosihogsinomawarinitatagyoukagrekiwo,",
                      // かたわらのたねたちではらいのけながら。
                      "katawaranotanetatitegharainokenakagra.",
                  },
              .english =
                  {
                      "~earth___~",
                      "trusting that faint memory, she heads for the earth,",
                      "crossing from planet to planet toward the sun.",
                      "the debris that crowds around each world",
                      "she drives away with the seeds at her side.",
                      "somewhere ahead, the earth is waiting.",
                  }},
         }},
    // ---- 1: the earth's sad ending ----
    {.page_count = 14,
     .pages =
         {
             // 0: the earth at last
             {.japanese =
                  {
                      // ~ちきゅうだ!~
                      "~tiki^yuutag!~",
                  },
              .english =
                  {
                      "~it is the earth!~",
                  }},
             // 1: a sight she remembers
             {.japanese =
                  {
                      // なつかしいけしき。
                      "natukasiikesiki.",
                  },
              .english = {}},
             // 2: a sight she remembers
             {.japanese =
                  {
                      // なつかしいけしき。
                      "natukasiikesiki.",
                  },
              .english =
                  {
                      "what a nostalgic sight.",
                  }},
             // 3: the beloved blue star
             {.japanese =
                  {
                      // いとしいあおいほし。
                      "itosiiaoihosi.",
                  },
              .english = {}},
             // 4: she has outgrown the capsule / the blue star
             {.japanese =
                  {
                      // がんじょうなカプセルがこわれるほど、かのじょはおおきくそだっていた。
                      "kagnnsig^younaKaHupSeRukagkowareruhotog,kanosig^yohaookikusotagxteita.",
                  },
              .english =
                  {
                      "the beloved blue star.",
                  }},
             // 5: she longs to embrace the ground of her home
             {.japanese =
                  {
                      // ふるさとのだいちをだきしめたい。ただそれだけをねがった。
                      "hurusatonotagitiwotagkisimetai.tatagsoretagkewonekagxta.",
                  },
              .english = {}},
             // 6: her love for the earth ...
             {.japanese =
                  {
                      // ちきゅうへのふかいあいと、
                      "tiki^yuuhenohukaiaito,",
                  },
              .english =
                  {
                      "she had grown until the sturdy capsule broke apart.",
                      "now she longed for only one thing:",
                      "to hold the ground of her home in her arms.",
                  }},
             // 7: ... and her vitality ...
             {.japanese =
                  {
                      // たくましいせいめいりょくが、
                      "takumasiiseimeiri^yokukag,",
                  },
              .english = {}},
             // 8: ... bring her down safely
             {.japanese =
                  {
                      // かのじょをぶじにだいちへとみちびいた。
                      "kanosig^yowohugsignitagitihetomitihigita.",
                  },
              .english =
                  {
                      "her love for the earth and her fierce will to live",
                      "brought her safely down to its ground.",
                  }},
             // 9: and, as she wished ...
             {.japanese =
                  {
                      // そして、のぞみどおり、
                      "sosite,nosogmitogori,",
                  },
              .english = {}},
             // 10: ... she holds the earth in an instant
             {.japanese =
                  {
                      // かのじょはいとしいちきゅうを、いっしゅんでだきしめた。
                      "kanosig^yohaitosiitiki^yuuwo,ixsi^yunntegtagkisimeta.",
                  },
              .english =
                  {
                      "and, just as she had wished, in a single instant",
                      "she held the beloved earth in her arms.",
                  }},
             // 11: and then ...
             {.japanese =
                  {
                      // そして__
                      "sosite__",
                  },
              .english = {}},
             // 12: the earth became her (english)
             {.japanese = {},
              .english =
                  {
                      "the earth became her.",
                  }},
             // 13: the earth became her (japanese)
             {.japanese =
                  {
                      // ちきゅうは、かのじょになった。
                      "tiki^yuuha,kanosig^yoninaxta.",
                  },
              .english = {}},
         }},
    // ---- 2: the earth interlude ----
    {.page_count = 5,
     .pages =
         {
             // 0: the earth at last
             {.japanese =
                  {
                      // ~ちきゅうだ!~
                      "~tiki^yuutag!~",
                      // なつかしいけしき。
                      "natukasiikesiki.",
                      // いとしいあおいほし。
                      "itosiiaoihosi.",
                  },
              .english =
                  {
                      "~it is the earth!~",
                      "what a nostalgic sight.",
                      "the beloved blue star.",
                  }},
             // 1: her memory returns; she comes down to the ground
             {.japanese =
                  {
                      // ふるさとのほしをみて、きおくがよみがえった。
                      "hurusatonohosiwomite,kiokukagyomikagexta.",
                      // うちゅうからみたちきゅうは、あのころとおなじように
                      "uti^yuukaramitatiki^yuuha,anokorotoonasigyouni",
                      // うつくしく、かのじょのむねをふるわせた。
                      "utukusiku,kanosig^yonomunewohuruwaseta.",
                      // そしてかのじょは、しずかにだいちへとおりたった。
                      "sositekanosig^yoha,sisugkanitagitihetooritaxta.",
                  },
              .english =
                  {
                      "the sight of her home star woke her memories.",
                      "long ago she had seen this same view from space,",
                      "and it moved her now just as it had moved her then.",
                      "how beautiful the earth was.",
                      "slowly, gently, she came down to the ground.",
                  }},
             // 2: the people welcome her; she loves all life here
             {.japanese =
                  {
                      // ひとびとは、かのじょをこころよくむかえいれた。
                      "hitohigtoha,kanosig^yowokokoroyokumukaeireta.",
                      // ゆたかなだいち、すんだみず、あたたかなたいよう。
                      "yutakanatagiti,sunntagmisug,atatakanataiyou.",
                      // かのじょはちきゅうをあいした。
                      "kanosig^yohatiki^yuuwoaisita.",
                      // ひとも、どうぶつも、しょくぶつも、すべてを。
                      "hitomo,toguhugtumo,si^yokuhugtumo,suhegtewo.",
                  },
              .english =
                  {
                      "the people of the earth welcomed her.",
                      "rich soil, clear water, and the warm light of the sun:",
                      "everything she needed to grow was here.",
                      "she loved the earth.",
                      "she loved its people, its animals and its plants,",
                      "every living thing upon it.",
                  }},
             // 3: her life overwhelms the earth; she is cast out
             {.japanese =
                  {
                      // けれど、かのじょのせいめいりょくは、あまりにもつよすぎた。
                      "keretog,kanosig^yonoseimeiri^yokuha,amarinimotuyosukigta.",
                      // それは、ちきゅうのいのちをのみこんでしまうほどだった。
                      "soreha,tiki^yuunoinotiwonomikonntegsimauhotogtagxta.",
                      // おそれたにんげんたちは、かのじょのからだをやきはらい、
                      "osoretaninnkegnntatiha,kanosig^yonokaratagwoyakiharai,",
                      // のこったたねを、うちゅうへとおいはらった。
                      "nokoxtatanewo,uti^yuuhetooiharaxta.",
                      // それでもちきゅうをあいするかのじょは、あるけついをした。
                      "soretegmotiki^yuuwoaisurukanosig^yoha,aruketuiwosita.",
                  },
              .english =
                  {
                      "but her life was far too strong.",
                      "it overwhelmed every other life upon the earth.",
                      "in their fear, the people set fire to her body",
                      "and cast her last seeds out into space.",
                      "even so, she still loved the earth,",
                      "and so she made up her mind.",
                  }},
             // 4: her resolve: she leaves for the sun to burn herself
             {.japanese =
                  {
                      // ~ちきゅうにもどってはいけない。ほかのほしのいのちをうばってもいけない。~
                      "~tiki^yuunimotogxtehaikenai.hokanohosinoinotiwouhagxtemoikenai.~",
                      // ~わたしは、そんざいしてはいけない。~
                      "~watasiha,sonnsagisitehaikenai.~",
                      // かのじょはちきゅうをはなれ、みずからをやくため、たいようへむかった。
                      "kanosig^yohatiki^yuuwohanare,misugkarawoyakutame,taiyouhemukaxta.",
                  },
              .english =
                  {
                      "~i must never go back to the earth.~",
                      "~i must never take the life of another star.~",
                      "~i must not exist at all.~",
                      "she left the earth behind her",
                      "and turned toward the sun,",
                      "to let its fire burn her away.",
                  }},
         }},
    // ---- 3: the sun ending ----
    {.page_count = 8,
     .pages =
         {
             // 0: the scorching sun
             {.japanese =
                  {
                      // しゃくねつのたいよう。
                      "si^yakunetunotaiyou.",
                  },
              .english =
                  {
                      "the scorching sun.",
                  }},
             // 1: before the hellfire she wavers
             {.japanese =
                  {
                      // ついにじごくのほのおをまえにして、かのじょのこころはゆれた。
                      "tuinisigkogkunohonoowomaenisite,kanosig^yonokokorohayureta.",
                  },
              .english =
                  {
                      "face to face with the fires of hell at last,",
                      "she wavered. after all, from the very beginning,",
                      "she had been a traveller of the universe.",
                  }},
             // 2: she could still turn back and wander in peace
             {.japanese =
                  {
                      // いまからでも、まだまにあう。
                      "imakarategmo,matagmaniau.",
                      // だれのいのちもうばわずにすむ、
                      "tagrenoinotimouhagwasugnisumu,",
                      // おだやかなだいちをさがして、
                      "otagyakanatagitiwosakagsite,",
                      // もういちど、たびにでればいい。
                      "mouititog,tahignitegrehagii.",
                  },
              .english =
                  {
                      "she could still turn away from here",
                      "and wander among the stars once more,",
                      "searching for a peaceful land",
                      "where she would take no life at all.",
                      "it would not be too late.",
                  }},
             // 3: no.
             {.japanese =
                  {
                      // ちがう。
                      "tikagu.",
                  },
              .english =
                  {
                      "no.",
                  }},
             // 4: she thinks again
             {.japanese =
                  {
                      // かのじょは、おもいなおした。
                      "kanosig^yoha,omoinaosita.",
                  },
              .english =
                  {
                      "she thought again.",
                  }},
             // 5: no star could be greater than the earth
             {.japanese =
                  {
                      // どこへいっても、どれほどさまよっても、
                      "togkoheixtemo,togrehotogsamayoxtemo,",
                      // ちきゅうよりすばらしいほしには、
                      "tiki^yuuyorisuhagrasiihosiniha,",
                      // きっとめぐりあえない。
                      "kixtomekugriaenai.",
                      // そして、もうにどとかえれないかなしみに、
                      "sosite,mounitogtokaerenaikanasimini,",
                      // かのじょはおしつぶされてしまうだろう。
                      "kanosig^yohaosituhugsaretesimautagrou.",
                  },
              .english =
                  {
                      "wherever she went, however far she wandered,",
                      "she would never find a star",
                      "greater than the earth.",
                      "and the sorrow of never going home again",
                      "would surely crush her",
                      "long before any fire could.",
                  }},
             // 6: remembering the blue star, she stops
             {.japanese =
                  {
                      // ちきゅうよりもあいせるものなど、
                      "tiki^yuuyorimoaiserumononatog,",
                      // かのじょにはなかったのだ。
                      "kanosig^yonihanakaxtanotag.",
                      // あかいほのおが、せまってくる。
                      "akaihonookag,semaxtekuru.",
                      // うつくしいあおいほしをおもいうかべながら、
                      "utukusiiaoihosiwoomoiukahegnakagra,",
                      // かのじょは、そっとうごきをとめた。
                      "kanosig^yoha,soxtoukogkiwotometa.",
                  },
              .english =
                  {
                      "she could never love anything",
                      "more than she loved the earth.",
                      "the red flames drew nearer and nearer.",
                      "remembering that beautiful blue star,",
                      "she stopped, and was still.",
                  }},
             // 7: and then ...
             {.japanese =
                  {
                      // そして__
                      "sosite__",
                  },
              .english =
                  {
                      "and then...",
                  }},
         }},

};

namespace {

const char* const* PageLines(int part, int page, int language) {
  if (part < 0 || part >= kStoryPartCount) return nullptr;
  if (page < 0 || page >= story_pages[part].page_count) return nullptr;
  const StoryPage& entry = story_pages[part].pages[page];
  if (language == kLanguageJapanese) return entry.japanese;
  if (language == kLanguageEnglish) return entry.english;
  return nullptr;
}

}  // namespace

int StoryPageCount(int part) {
  if (part < 0 || part >= kStoryPartCount) return 0;
  return story_pages[part].page_count;
}

int StoryLineCount(int part, int page, int language) {
  const char* const* lines = PageLines(part, page, language);
  if (lines == nullptr) return 0;
  int count = 0;
  while (count < kStoryMaxLines && lines[count] != nullptr) ++count;
  return count;
}

const char* StoryLine(int part, int page, int language, int line) {
  if (line < 0 || line >= StoryLineCount(part, page, language)) return nullptr;
  return PageLines(part, page, language)[line];
}
