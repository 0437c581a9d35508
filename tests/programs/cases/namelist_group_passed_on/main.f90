! One group however many modules pass it on.
program main
  use nmg, only: grp
  use nmw, only: show, grp, wia => ia
  use nmr
  implicit none
  ib = 42
  wia = -5
  call show()
  write (*, nml=grp)
  print *, wia
end program
