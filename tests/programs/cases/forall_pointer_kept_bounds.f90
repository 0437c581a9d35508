! Pointer assignments in FORALL, and a nested FORALL whose body assigns
! what its bounds read: the index values of every outer index value are
! those of the bounds met at the nested FORALL statement, before any of
! its assignments runs (gfortran 12 reads the changed bound again for the
! second assignment; those two lines were worked out by the rule).
program forall_pointer_kept_bounds
  type cell
    integer, pointer :: p
  end type
  type row
    real, pointer :: r(:)
  end type
  type(cell) :: x(4)
  type(row) :: y(3)
  integer, target :: v(4)
  real, target :: w(3, 5)
  integer :: b(3, 4), c(3, 4), i, j, n
  v = (/ 5, 6, 7, 8 /)
  forall (i = 1:4) x(i)%p => v(5 - i)
  print '(4i4)', (x(i)%p, i = 1, 4)
  v(1) = 50
  print '(4i4)', (x(i)%p, i = 1, 4)
  w = reshape((/ (real(i), i = 1, 15) /), (/ 3, 5 /))
  n = 3
  forall (i = 1:n, mod(i, 2) == 1) y(i)%r => w(i, 1:5:2)
  print '(3f6.1)', y(1)%r
  print '(3f6.1)', y(3)%r
  b = 1
  b(:, 1) = (/ 2, 4, 3 /)
  c = 0
  forall (i = 1:3)
    forall (j = 1:b(i, 1))
      b(i, j) = 10 * i + j
      c(i, j) = b(i, j) + 100
    end forall
  end forall
  print '(12i4)', b
  print '(12i4)', c
end
