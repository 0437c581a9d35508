! ASSOCIATED of references to functions with POINTER results.
module picks
  implicit none
contains
  function middle(a) result(p)
    real, target, intent(in) :: a(:)
    real, pointer :: p(:)
    p => a(2:3)
  end function
  function pick(x, k) result(q)
    real, target, intent(in) :: x(:)
    integer, intent(in) :: k
    real, pointer :: q
    if (k > 0) then
      q => x(k)
    else
      nullify(q)
    end if
  end function
end module

program associated_pointer_results
  use picks
  implicit none
  real, target :: a(4), b(4)
  real, pointer :: pa(:), ps
  logical :: l(4)
  a = 1
  b = 2
  pa => a(2:3)
  ps => b(3)
  l(1) = associated(middle(a), pa)
  l(2) = associated(middle(a), a(2:3))
  l(3) = associated(middle(b), a(2:3))
  l(4) = associated(middle(a), a(1:2))
  print *, l
  print *, associated(pick(b, 3), ps), associated(pick(b, 2), ps), associated(pick(b, 3), b(3))
  print *, associated(pick(b, 1)), associated(pick(b, 0)), associated(ps, pick(b, 3))
  print *, associated(pa, middle(a)), associated(pa, middle(b))
end program
