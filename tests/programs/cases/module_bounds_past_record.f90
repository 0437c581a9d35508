module module_bounds_past_record_m
  integer, parameter :: tab(2000) = (/ (mod(i, 9) + 1, i = 1, 2000) /)
contains
  function wide(n, m) result(r)
    integer, intent(in) :: n, m
    integer :: r(tab(n) + tab(n + 1) + tab(n + 2), tab(m) + tab(m + 1) + tab(m + 2))
    r = 0
  end function
  function narrow(n) result(r)
    integer, intent(in) :: n
    integer :: r(tab(n))
    r = 0
  end function
end module
program module_bounds_past_record
  use module_bounds_past_record_m
  print *, size(narrow(3)), size(wide(1, 2))
end program
