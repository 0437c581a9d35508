module um_extend
  use um_shapes
  implicit none
  private
  public :: describe, total, cell, assignment(=), operator(.join.)
  type cell
     integer :: v = -1
     character(len=4) :: tag = '----'
  end type cell
  ! the same generic names get more specifics here
  interface describe
     module procedure dcell, dcells, dint
  end interface
  interface total
     module procedure tcells
  end interface
  interface assignment(=)
     module procedure set_cell
  end interface
  interface operator(.join.)
     module procedure join2, join1
  end interface
contains
  subroutine dcell(c)
    type(cell), intent(in) :: c
    print '(a,i5,1x,a)', 'cell', c%v, c%tag
  end subroutine dcell
  subroutine dcells(c)
    type(cell), intent(in) :: c(:)
    integer :: i
    print '(a,10(i7,1x,a))', 'cells', (c(i)%v, c(i)%tag, i = 1, size(c))
  end subroutine dcells
  subroutine dint(k)
    integer, intent(in) :: k
    print '(a,i0)', 'integer ', k
  end subroutine dint
  integer function tcells(c)
    type(cell), intent(in) :: c(:)
    tcells = sum(c%v)
  end function tcells
  elemental subroutine set_cell(c, k)
    type(cell), intent(inout) :: c
    integer, intent(in) :: k
    c%v = k
    if (k < 0) then
       c%tag = 'neg'
    else
       c%tag = 'pos'
    end if
  end subroutine set_cell
  function join2(a, b) result(c)
    type(cell), intent(in) :: a, b
    type(cell) :: c
    c%v = a%v * 100 + b%v
    c%tag = a%tag(1:2) // b%tag(1:2)
  end function join2
  function join1(a, b) result(c)
    type(cell), intent(in) :: a(:)
    type(cell), intent(in) :: b
    type(cell) :: c(size(a))
    integer :: i
    do i = 1, size(a)
       c(i) = join2(a(i), b)
    end do
  end function join1
end module um_extend
