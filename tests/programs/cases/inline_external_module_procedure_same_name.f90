! Under -x- a module procedure called from outside its module stays a call,
! though an external procedure of its name is defined earlier in the file.
subroutine w(k)
  integer k
  k = 1
end subroutine
integer function f(k)
  integer k
  f = k + 10
end function
module m
contains
  subroutine w(k)
    integer k
    k = 2
  end subroutine
  integer function f(k)
    integer k
    f = k + 20
  end function
end module
program p
  use m, only: mw => w, f
  integer k
  call mw(k)
  print *, k, f(k)
end program
