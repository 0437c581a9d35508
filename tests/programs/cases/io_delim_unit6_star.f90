! DELIM= on OPEN of unit 6 delimits unit 6's list-directed and namelist
! CHARACTER output; unit * keeps the block it had before that OPEN.
program io_delim_unit6_star
  character(len=5) :: c = "a'b""c"
  namelist /g/ c
  open(6, delim='QUOTE')
  write(6, *) c, 1
  print *, c, 1
  open(6, delim='APOSTROPHE')
  write(6, *) c
  write(6, nml=g)
  write(*, *) c
  open(6, delim='NONE')
  write(6, *) c, c
end program
