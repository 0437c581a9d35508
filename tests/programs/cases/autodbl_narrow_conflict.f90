! Under -Cp8 an entity the caller widens (here passed to an external
! procedure without an interface) cannot be passed through the interface
! body of an ELEMENTAL procedure whose dummy stays narrow: 2204, not a
! value read at the wrong kind.
elemental subroutine third(y)
  real, intent(inout) :: y
  y = y / 3
end subroutine

program autodbl_narrow_conflict
  interface
    elemental subroutine third(y)
      real, intent(inout) :: y
    end subroutine
  end interface
  real :: x
  x = 3
  call show(x)
  call third(x)
end program
