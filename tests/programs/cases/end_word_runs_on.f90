! In free form a word after END that runs on into the unit's name across a
! blank is another word, not the kind word and a name.
subroutine runs_on_sub
  print *, 1
end subroutinee runs_on_sub
function runs_on_fun()
  runs_on_fun = 1
end functionn runs_on_fun
subroutine runs_on_right
end subroutine runs_on_right
program end_word_runs_on
  x = 2
  print *, x
end programm end_word_runs_on
