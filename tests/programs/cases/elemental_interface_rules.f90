! Interface bodies of ELEMENTAL procedures with a POINTER or array result,
! an array or POINTER dummy or a dummy procedure are refused as the
! procedures themselves are; so are alternate returns of an ELEMENTAL
! subroutine, its ENTRY statements and its interface bodies.
elemental subroutine with_entry(a)
  real, intent(inout) :: a
  a = a + 1
  return
entry alternate_entry(a, *)
  a = a - 1
end subroutine

program elemental_interface_rules
  implicit none
  interface
    elemental function pointer_result(i)
      integer, intent(in) :: i
      integer, pointer :: pointer_result
    end function
    elemental function array_result(i) result(r)
      integer, intent(in) :: i
      integer :: r(2)
    end function
    elemental integer function array_dummy(i)
      integer, intent(in) :: i(2)
    end function
    elemental subroutine pointer_dummy(p)
      real, pointer :: p
    end subroutine
    elemental subroutine procedure_dummy(f)
      real, external :: f
    end subroutine
    elemental subroutine alternate_return(a, *)
      real, intent(inout) :: a
    end subroutine
  end interface
  integer :: a(2)
  a = pointer_result((/ 1, 2 /))
  print *, a
end program
