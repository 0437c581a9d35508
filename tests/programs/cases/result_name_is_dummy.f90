! A RESULT name that is a dummy argument of the function or of the ENTRY
! is refused (before, a module function's stopped FE3 with a crash).
module result_dummies
contains
  function every_other(r, m) result(r)
    integer, intent(in) :: m
    real, pointer :: r(:)
    nullify(r)
  end function
end module

function twice(k, m) result(k)
  integer :: m, k
  k = 2 * m
end function

function first(m) result(r)
  integer :: m, r, r2, k, r3
  r = m
  return
entry second(k) result(r2)
  r2 = k
  return
entry third(r3, k) result(r3)
end function
