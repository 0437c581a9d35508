! A procedure that its interface body exports cannot be imported as well
! (1759).
program p
  interface
    subroutine t(x)
      dllexport t
      integer :: x
    end subroutine
  end interface
  dllimport t
  call t(1)
end program
