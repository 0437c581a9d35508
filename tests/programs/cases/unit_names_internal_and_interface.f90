! An internal procedure, a module procedure and an interface body may have
! the name of an earlier unit of the file.
subroutine w(k)
  integer k
  k = 1
end subroutine
module m
contains
  subroutine w(k)
    integer k
    k = 2
  end subroutine
end module
program p
  interface
    subroutine w(k)
      integer k
    end subroutine
  end interface
  integer k
  call w(k)
  print *, k
  call v
  call q
contains
  subroutine v
    use m, only: mw => w
    call mw(k)
    print *, k
  end subroutine
end program
subroutine q
  integer k
  call w(k)
  print *, k + 10
contains
  subroutine w(k)
    integer k
    k = 3
  end subroutine
end subroutine
