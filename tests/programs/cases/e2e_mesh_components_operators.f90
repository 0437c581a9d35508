! A mesh of blocks of cells: a function result of a type whose allocatable
! components hold allocatable components, copied deep into scalars and into
! an allocatable array of blocks; INTENT(OUT) releasing them; pointers to
! component slices (`b1%cells%rho`, a reversed stride); elemental defined
! operators, a unary one and ==, and an elemental defined assignment.
module mesh
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type cell
    real(dp) :: c(2) = (/ 0.0_dp, 0.0_dp /)
    real(dp) :: rho = 1.0_dp
    integer, allocatable :: nbr(:)
  end type
  type block
    character(len=6) :: tag = 'blk'
    type(cell), allocatable :: cells(:)
  end type
  type interval
    real(dp) :: lo, hi
  end type
  interface operator(.union.)
    module procedure iunion
  end interface
  interface operator(-)
    module procedure ineg
  end interface
  interface operator(==)
    module procedure ieq
  end interface
  interface assignment(=)
    module procedure iset
  end interface
contains
  elemental function iunion(a, b) result(c)
    type(interval), intent(in) :: a, b
    type(interval) :: c
    c%lo = min(a%lo, b%lo)
    c%hi = max(a%hi, b%hi)
  end function
  elemental function ineg(a) result(c)
    type(interval), intent(in) :: a
    type(interval) :: c
    c = interval(-a%hi, -a%lo)
  end function
  elemental logical function ieq(a, b)
    type(interval), intent(in) :: a, b
    ieq = a%lo == b%lo .and. a%hi == b%hi
  end function
  elemental subroutine iset(a, x)
    type(interval), intent(out) :: a
    real(dp), intent(in) :: x
    a%lo = x - 0.5_dp
    a%hi = x + 0.5_dp
  end subroutine
  function make_block(n, tag) result(b)
    integer, intent(in) :: n
    character(len=*), intent(in) :: tag
    type(block) :: b
    integer :: i, k
    b%tag = tag
    allocate(b%cells(n))
    do i = 1, n
      b%cells(i)%c = (/ real(i, dp), real(i*i, dp) /)
      b%cells(i)%rho = 1.0_dp + 0.1_dp * i
      allocate(b%cells(i)%nbr(mod(i, 3) + 1))
      b%cells(i)%nbr = (/ (i + 10*k, k = 1, size(b%cells(i)%nbr)) /)
    end do
  end function
  subroutine reset(b)
    type(block), intent(out) :: b
    b%tag = 'reset'
  end subroutine
end module

program e2e_mesh_components_operators
  use mesh
  implicit none
  type(block), target :: b1
  type(block) :: b2
  type(block), allocatable :: bs(:)
  real(dp), pointer :: pr(:), px(:)
  type(interval) :: iv(4), one
  integer :: i
  b1 = make_block(5, 'alpha')
  write(*,'(a,a,i3)') 'tag ', trim(b1%tag), size(b1%cells)
  do i = 1, 5
    write(*,'(i2,3f8.2,4i4)') i, b1%cells(i)%c, b1%cells(i)%rho, b1%cells(i)%nbr
  end do
  b2 = b1
  b2%cells(2)%nbr(1) = -7
  b2%tag = 'beta'
  write(*,'(a,2i4)') 'deep', b1%cells(2)%nbr(1), b2%cells(2)%nbr(1)
  write(*,'(5f8.2)') b1%cells%rho
  write(*,'(5f8.2)') b1%cells%c(2)
  pr => b1%cells%rho
  px => b1%cells(5:1:-2)%c(1)
  pr = pr * 2
  write(*,'(5f8.2)') b1%cells%rho
  write(*,'(3f8.2)') px
  write(*,'(a,f8.2)') 'sum', sum(pr, mask=pr > 2.5_dp)
  allocate(bs(2))
  bs(1) = b1
  bs(2) = make_block(3, 'gamma')
  write(*,'(a,a,a,i3)') trim(bs(1)%tag), ' ', trim(bs(2)%tag), sum(bs(2)%cells(3)%nbr)
  call reset(b2)
  write(*,'(a,a,l2)') 'reset ', trim(b2%tag), allocated(b2%cells)
  iv = (/ (real(i, dp), i = 1, 4) /)
  write(*,'(8f6.2)') iv
  one = iv(1) .union. iv(4)
  write(*,'(2f6.2)') one
  iv = -iv
  write(*,'(8f6.2)') iv
  iv(2:3) = iv(2:3) .union. iv(1:2)
  write(*,'(8f6.2)') iv
  write(*,'(4l2)') iv == iv(1)
  write(*,'(l2)') any(iv == interval(-1.5_dp, -0.5_dp))
end program e2e_mesh_components_operators
