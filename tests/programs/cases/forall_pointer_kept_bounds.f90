! Pointer assignments in FORALL, and a nested FORALL whose body assigns
! what its bounds read: the index values of every outer index value are
! those of the bounds met at the nested FORALL statement, before any of
! its assignments runs (gfortran 12 reads the changed bound again for the
! second assignments and fails; the lines of those constructs were
! worked out by the rule).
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
  integer :: d(4, 5), e(4, 5)
  integer(8) :: k, l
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
  ! Outer and inner masks, an inner assignment through a temporary.
  d = 1
  d(:, 1) = (/ 2, 5, 0, 3 /)
  e = 0
  n = 4
  forall (i = 1:n, i /= 2)
    forall (j = 1:d(i, 1), mod(j, 2) == 1 .or. j == 1)
      d(i, j) = d(i, 6 - j) + 10 * i
      e(i, j) = d(i, j)
    end forall
  end forall
  print '(20i4)', d
  print '(20i4)', e
  ! No outer index value.
  n = 0
  forall (i = 1:n)
    forall (j = 1:d(i, 1)) d(i, j) = 0
  end forall
  print '(20i4)', d
  ! INTEGER(8) indexes and strides.
  d = 2
  forall (k = 4_8:1_8:-1)
    forall (l = 1_8:int(d(k, 1), 8) * 2_8:2_8)
      d(k, l) = int(k * 10 + l)
      e(k, l) = d(k, 1)
    end forall
  end forall
  print '(20i4)', d
  print '(20i4)', e
end
