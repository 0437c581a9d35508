! Defined assignments inside FORALL that read their variable, kept for
! every index value before the calls: nested constructs, a mask, a
! component as the variable, a POINTER to the variable's storage, no
! index values, a CHARACTER variable, and subscripts reading the variable
! under a mask, WHERE inside nested constructs (gfortran reads what
! earlier calls defined; the expected values are those of all reads
! first).
module fpdef
  implicit none
  type t
    integer :: v
  end type t
  type w
    type(t) :: inner
    integer :: k
  end type w
  interface assignment(=)
    module procedure set, sett, tochar
  end interface
contains
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine set
  elemental subroutine sett(a, b)
    type(t), intent(out) :: a
    type(t), intent(in) :: b
    a%v = b%v + 1000
  end subroutine sett
  elemental subroutine tochar(s, b)
    character(len=*), intent(out) :: s
    type(t), intent(in) :: b
    write (s, '(i4)') b%v
  end subroutine tochar
end module fpdef
program forall_defined_assignment_parts
  use fpdef
  implicit none
  type(t), target :: x(5)
  type(t), pointer :: p(:)
  type(t) :: z(2, 3)
  type(w) :: arr(4)
  character(len=4) :: cs(3)
  type(t) :: c(2, 2, 3)
  integer :: i, j, k, n
  z%v = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  forall (i = 1:2)
    forall (j = 1:3) z(i, j) = z(3 - i, 4 - j)%v
  end forall
  print *, z%v
  forall (i = 1:2, j = 1:3, z(i, j)%v > 6) z(i, j) = z(3 - i, 4 - j)
  print *, z%v
  do i = 1, 4
    arr(i)%inner%v = i
    arr(i)%k = 10 * i
  end do
  forall (i = 1:4) arr(i)%inner = arr(5 - i)%inner
  print *, arr%inner%v, arr%k
  forall (i = 1:4) arr(i)%inner = arr(5 - i)%k
  print *, arr%inner%v
  x%v = (/ 1, 2, 3, 4, 5 /)
  p => x
  forall (i = 1:5) x(i) = p(6 - i)%v
  print *, x%v
  n = 0
  forall (i = 1:n) x(i) = x(6 - i)%v
  print *, x%v
  n = 3
  forall (i = 1:n) cs(i) = x(n + 1 - i)
  print '(3(a,"|"))', cs
  forall (i = 1:n, i /= 2) x(x(i)%v / 5) = x(6 - i)%v
  print *, x%v
  c%v = reshape((/ (k, k = 1, 12) /), (/ 2, 2, 3 /))
  forall (i = 1:2)
    forall (j = 1:2)
      where (c(i, j, :)%v > 4) c(i, j, :) = c(3 - i, 3 - j, :)%v
    end forall
  end forall
  print *, c%v
  forall (i = 1:2, j = 1:2, i /= j)
    where (c(i, j, :)%v > 20)
      c(i, j, :) = c(j, i, :)%v + 1
    elsewhere
      c(i, j, :) = 0
    end where
  end forall
  print *, c%v
end program forall_defined_assignment_parts
