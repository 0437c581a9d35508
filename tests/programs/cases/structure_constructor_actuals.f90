module m
  type pt
    real :: x, y
  end type
contains
  subroutine show(p)
    type(pt), intent(in) :: p
    print '(2f6.2)', p%x, p%y
  end subroutine
end module
program p
  use m
  real :: q
  q = 1.5
  call show(pt(q + 1, 0.25))
  call inner(pt(2.0, q))
contains
  subroutine inner(a)
    type(pt) :: a
    print '(2f6.2)', a%x, a%y
  end subroutine
end program
