! Under -Ha absent OPTIONAL dummies passed on to OPTIONAL explicit-shape
! dummies: an absent actual has no size to compare with the dummy's.
module absent_sizes
  implicit none
contains
  subroutine fixed(c, m, s)
    integer, optional :: c(3)
    real, optional :: m(2, 2)
    character(len=2), optional :: s(4)
    print *, present(c), present(m), present(s)
    if (present(c)) print *, c
    if (present(m)) print *, m
    if (present(s)) print *, s
  end subroutine

  subroutine pass(a, r, t)
    integer, optional :: a(:)
    real, optional :: r(:, :)
    character(len=2), optional :: t(:)
    call fixed(a, r, t)
    call fixed(c=a)
    call fixed(m=r, s=t)
  end subroutine
end module

program checks_absent_actual_sizes
  use absent_sizes
  implicit none
  integer :: v(3) = (/ 4, 5, 6 /)
  real :: w(2, 2) = reshape((/ 1.0, 2.0, 3.0, 4.0 /), (/ 2, 2 /))
  character(len=2) :: h(4) = (/ 'ab', 'cd', 'ef', 'gh' /)
  call pass()
  call pass(v)
  call pass(r=w, t=h)
end program
