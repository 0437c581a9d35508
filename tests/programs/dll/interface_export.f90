! DLLEXPORT in the interface body of an external subroutine: the linker
! directive of the object that holds the interface names it.
program p
  interface
    subroutine t(x)
      dllexport t
      integer :: x
    end subroutine
  end interface
  integer :: k
  k = 1
  call t(k)
  call other(k)
  print *, k
end program
