! CHARACTER results and dummies whose length is SIZE of an array component
! of a derived-type dummy (a POINTER, an ALLOCATABLE and a rank-2 one with
! DIM, through a nested component too) reach the users of the module.
module bitstr
  implicit none
  type bits
    logical, pointer :: b(:) => null()
  end type bits
  type grid
    integer :: cells(2, 5)
  end type grid
  type sheet
    character(len=4) :: title = 'none'
    type(grid) :: g
    real, allocatable :: marks(:)
  end type sheet
contains
  function to_text(x) result(s)
    type(bits), intent(in) :: x
    character(len=size(x%b)) :: s
    integer :: i
    do i = 1, size(x%b)
      s(i:i) = merge('1', '0', x%b(i))
    end do
  end function to_text
  function ruler(t) result(s)
    type(sheet), intent(in) :: t
    character(len=size(t%g%cells, 2) + len_trim(t%title)) :: s
    integer :: i
    s = t%title
    do i = 1, size(t%g%cells, 2)
      s(len_trim(t%title) + i:len_trim(t%title) + i) = achar(48 + mod(i, 10))
    end do
  end function ruler
  function stars(t) result(s)
    type(sheet), intent(in) :: t
    character(len=2 * size(t%marks)) :: s
    s = repeat('*-', size(t%marks))
  end function stars
  subroutine fill(t, s)
    type(sheet), intent(in) :: t
    character(len=size(t%marks) + 1), intent(out) :: s
    s = repeat('#', len(s))
  end subroutine fill
end module bitstr
