! Undefined-value checks (-Hu) of automatic arrays: each entry sets the
! new storage undefined, so an element never set draws 323 at every
! call; elements set first are silent.
program undefined_automatic_arrays
  implicit none
  call s(3)
  call s(2)
contains
  subroutine s(n)
    integer, intent(in) :: n
    integer :: b(n)
    real :: r(2, n + 1)
    b(1) = n
    r = 1.5
    print *, b(1), r(2, n + 1)
    print *, b(2) > 0
  end subroutine s
end program undefined_automatic_arrays
