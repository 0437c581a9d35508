! Subscript checks (-Hs) of a POINTER or ALLOCATABLE vector whose own
! section is out of range: its check is reported once per statement, in an
! array statement and in an output list, beside the check of the array it
! subscripts (pv(5) reads store(5), whose value is in range of pa).
program checks_vector_own_sections
  implicit none
  integer, allocatable :: pa(:)
  integer, pointer :: pv(:)
  integer, target :: store(8)
  integer :: r(4)
  character(len=40) :: line
  allocate (pa(4))
  pa = (/ 7, 20, 10, 7 /)
  store = (/ 1, 2, 3, 4, 2, 9, 9, 9 /)
  pv => store(1:4)
  r = pa(pv(2:5))
  print *, r
  write (line, *) pa(pv(2:5))
  print *, trim(line)
  r = pa(pv(4:1:-1))
  print *, r
end program checks_vector_own_sections
