! FORALL and WHERE over derived-type arrays: component assignments with
! masks on other components, pointer assignments to elements of a target
! array in FORALL, assignments through those pointers, nested FORALL over
! a component matrix, and WHERE on component sections of a section.
module grid_types
  implicit none
  type cell
    real :: h = 0.0
    logical :: wet = .false.
    integer :: nb(4) = 0
  end type cell
  type probe
    type(cell), pointer :: at => null()
    real :: reading = -1.0
  end type probe
end module grid_types

program forall_where
  use grid_types
  implicit none
  integer, parameter :: n = 6
  type(cell), target :: c(n)
  type(probe) :: p(3)
  real :: m(3, 4)
  type(cell) :: mat(3, 4)
  integer :: i, j

  forall (i = 1:n) c(i)%h = real(i * i) / 4.0
  forall (i = 1:n, c(i)%h > 2.0) c(i)%wet = .true.
  write (*, '(a,6f6.2)') 'h  ', c%h
  write (*, '(a,6l2)') 'wet', c%wet
  forall (i = 1:n, j = 1:4) c(i)%nb(j) = mod(i + j, n) + 1
  write (*, '(a,6i3)') 'nb(2)', c%nb(2)
  where (c%wet) c%h = c%h - 1.0
  where (.not. c%wet)
    c%h = -c%h
  elsewhere (c%h > 5.0)
    c%h = 5.0
  end where
  write (*, '(a,6f6.2)') 'h  ', c%h
  where (c(2:n:2)%wet) c(2:n:2)%nb(1) = 0
  write (*, '(a,6i3)') 'nb(1)', c%nb(1)

  forall (i = 1:3) p(i)%at => c(2 * i)
  forall (i = 1:3) p(i)%at%h = p(i)%at%h + 100.0
  write (*, '(a,6f7.2)') 'h via probes', c%h
  forall (i = 1:3) p(i)%reading = p(i)%at%h / 10.0
  write (*, '(a,3f7.2)') 'readings', p%reading
  forall (i = 1:2) p(i)%at => p(i + 1)%at
  write (*, '(a,3f7.2)') 'shifted', (p(i)%at%h, i = 1, 3)

  forall (i = 1:3, j = 1:4)
    mat(i, j)%h = real(10 * i + j)
    mat(i, j)%wet = mod(i + j, 2) == 0
  end forall
  forall (i = 1:3, j = 1:4, mat(i, j)%wet) mat(i, j)%h = -mat(i, j)%h
  m = mat%h
  write (*, '(4f7.1)') (m(i, :), i = 1, 3)
  forall (j = 2:4) mat(:, j)%h = mat(:, j - 1)%h
  write (*, '(4f7.1)') (mat(i, :)%h, i = 1, 3)
  write (*, '(a,i0)') 'wet count ', count(mat%wet)
end program forall_where
