! An argument keyword that names no dummy argument: the message names the
! keyword, as written, and the procedure.
module keyword_not_a_dummy_m
contains
  subroutine s(alpha, beta)
    integer :: alpha, beta
    print *, alpha + beta
  end subroutine s
  integer function f(a)
    integer :: a
    f = a
  end function f
end module keyword_not_a_dummy_m
program keyword_not_a_dummy
  use keyword_not_a_dummy_m
  call s(alpha=1, betta=2)
  call s(1, Gamma=3)
  print *, f(b=1)
end program keyword_not_a_dummy
