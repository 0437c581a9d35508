! Undefined-value checks (-Hu) of assumed-length CHARACTER INTENT(OUT)
! scalars: at each entry the actual's characters (a substring's only)
! become undefined, so those the procedure leaves unset are reported where
! the caller reads them (here in IF conditions); the ones it sets, an
! absent OPTIONAL one and the characters outside a substring actual are
! silent.
program checks_intent_out_assumed_len
  implicit none
  character(len=6) :: c
  integer :: n
  c = 'abcdef'
  call part(c(2:5))
  print *, c(1:1), c(6:6), c(2:3)
  if (c(4:5) == 'de') n = 1
  call part()
  c = 'abcdef'
  call part(c)
  print *, c(1:2)
  if (c(5:6) == 'ef') n = 2
contains
  subroutine part(z)
    character(len=*), intent(out), optional :: z
    if (present(z)) z(1:2) = 'xy'
  end subroutine part
end program checks_intent_out_assumed_len
