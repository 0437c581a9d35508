module tid_left
  use tid_base
contains
  function mkl(i) result(r)
    integer :: i
    type(pt) :: r
    r = pt(i, 1.5)
  end function
end module
