! Accessors of a type with PRIVATE components whose result and dummy
! lengths are LEN and LEN_TRIM of its CHARACTER components, used from
! another file through a module that passes them on under a new name.
program component_lengths
  use club
  implicit none
  type(person) :: p
  character(len=4) :: ini
  p = make_person('Ada', 'ADL', 36)
  write (*, '(A, "|", I3)') short(p), len(short(p))
  write (*, '(A, "|", I3)') padded_name(p, 2), len(padded_name(p, 2))
  call elect('Grace', 'GMH')
  write (*, '(A, "|", I3)') lead_name(board), len(lead_name(board))
  call initials_into(board%lead, ini)
  write (*, '(A)') ini
  write (*, '(A, "|")') short(make_person('Alan Turing', 'AMT', 41))
end program
