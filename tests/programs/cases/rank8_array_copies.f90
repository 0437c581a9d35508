! Arrays of more than seven dimensions where the compiler copies or loops:
! a strided section to an explicit-shape dummy and back, an overlapping
! assignment, an elemental function, internal and unformatted I/O, FORALL,
! WHERE with ELSEWHERE, an array constructor into a section, MERGE, a
! POINTER component, ASSOCIATED and a derived-type array.
module rank8_copies_mod
contains
  elemental integer function inc(x)
    integer, intent(in) :: x
    inc = x + 1
  end function
end module

program rank8_array_copies
  use rank8_copies_mod
  implicit none
  integer :: a(3,1,1,1,1,1,1,2), b(2,1,1,1,1,1,1,2), i, j
  character(len=40) :: line
  type pt
    integer :: x, y
  end type
  type(pt) :: t(1,1,1,1,1,1,1,2)
  type w
    real, pointer :: p(:,:,:,:,:,:,:,:)
  end type
  type(w) :: x
  real, pointer :: pp(:,:,:,:,:,:,:,:), qq(:,:,:,:,:,:,:,:)
  real, target :: tt(1,1,1,1,1,1,1,3)

  a = numbered()
  call times_ten(a(1:3:2,:,:,:,:,:,:,:))
  print *, 'copied back', a
  a(:,:,:,:,:,:,:,2:1:-1) = a(:,:,:,:,:,:,:,1:2)
  print *, 'overlap', a
  b = inc(a(1:2,:,:,:,:,:,:,:))
  print *, 'elemental', b
  write (line, '(6i3)') a
  print *, 'internal ', line
  open (10, status='scratch', form='unformatted')
  write (10) a(2:3,:,:,:,:,:,:,:)
  rewind (10)
  read (10) b
  close (10)
  print *, 'unformatted', b
  print *, 'merge', merge(a(1:2,:,:,:,:,:,:,:), b, b > 3)
  t%x = 1
  t(1,1,1,1,1,1,1,2)%y = 3
  t(1,1,1,1,1,1,1,1)%y = 4
  print *, 'derived', t

  forall (i = 1:3, j = 1:2) a(i,1,1,1,1,1,1,j) = i*j
  print *, 'forall', a
  where (a > 2)
    a = -a
  elsewhere
    a = 0
  end where
  print *, 'where', a
  a(2,1,1,1,1,1,1,:) = (/ 8, 9 /)
  print *, 'constructor', (a(i,1,1,1,1,1,1,2), i = 1, 3)
  allocate(x%p(1,1,1,1,1,1,1,2))
  x%p = 2.5
  x%p(1,1,1,1,1,1,1,2) = 1.5
  print *, 'pointer', x%p, shape(x%p)
  deallocate(x%p)
  pp => tt(:,:,:,:,:,:,:,1:2)
  qq => tt
  print *, 'associated', associated(pp, tt), associated(qq, tt), associated(pp, qq), associated(pp)
contains
  function numbered() result(r)
    integer :: r(3,1,1,1,1,1,1,2), k
    do k = 1, 6
      r(mod(k-1,3)+1,1,1,1,1,1,1,(k-1)/3+1) = k
    end do
  end function
  subroutine times_ten(z)
    integer :: z(2,1,1,1,1,1,1,2)
    z = z * 10
  end subroutine
end program
