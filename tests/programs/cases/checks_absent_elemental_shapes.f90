! Under -He an OPTIONAL assumed-shape array that is absent, given to an
! elementwise reference (a user ELEMENTAL function's OPTIONAL dummy, MAX's
! third argument, INDEX's BACK), is not compared with the other operands.
! gfortran reads the absent arrays and crashes: the first lines follow the
! language's rules.
module cabs
contains
  elemental character(len=3) function h(c, d)
    character(len=*), intent(in) :: c
    character(len=*), intent(in), optional :: d
    if (present(d)) then
      h = c(1:1) // d(1:2)
    else
      h = c(1:1) // '--'
    end if
  end function
  subroutine show(k, cs, jb, ds, back)
    integer :: k(:)
    character(len=*) :: cs(:)
    integer(8), optional :: jb(:)
    character(len=*), optional :: ds(:)
    logical, optional :: back(:)
    print *, h(cs, ds)
    print *, max(int(k, 8), 6_8, jb)
    print *, index(cs, 'b', back)
  end subroutine
end module
program checks_absent_elemental_shapes
  use cabs
  character(len=4) :: c(2) = (/ 'abcb', 'efgh' /)
  call show((/ 5, 7 /), c)
  call show((/ 5, 7 /), c, (/ 9_8, 1_8 /), (/ 'XYZ', 'UVW' /), (/ .true., .false. /))
end program
