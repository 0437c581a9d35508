! Presence checks (-Hu) of output items: sections and vector-subscripted
! sections of OPTIONAL dummies are printed while present; an
! absent one is reported (1575, serious, ends the run) before its
! elements are read.
program checks_absent_output_sections
  implicit none
  integer :: a(4) = (/ 1, 2, 3, 4 /)
  call show(a, a)
  call show(y=a)
  print *, 'not reached'
contains
  subroutine show(x, y)
    integer, optional :: x(:), y(4)
    integer :: iv(2)
    iv = (/ 3, 1 /)
    print *, x(2:3), x(iv)
    print *, y(4:1:-2)
  end subroutine show
end program checks_absent_output_sections
