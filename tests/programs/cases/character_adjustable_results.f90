! CHARACTER array results of a constant length whose bounds come from the
! dummies: assigned, printed, passed to assumed-shape, explicit-shape and
! assumed-size dummies, concatenated, compared, inquired and given to
! array constructors.
module character_adjustable_names
  implicit none
contains
  function names(n) result(r)
    integer, intent(in) :: n
    character(len=4) :: r(n)
    integer :: i
    do i = 1, n
      write (r(i), '(a,i3)') 'n', i
    end do
  end function names

  function tags(v) result(r)
    integer, intent(in) :: v(:)
    character(len=3) :: r(2:size(v) + 1)
    integer :: i
    do i = 2, size(v) + 1
      write (r(i), '(i3.3)') v(i - 1)
    end do
  end function tags

  subroutine show(a, b)
    character(len=*), intent(in) :: a(:)
    character(len=4), intent(in) :: b(2)
    print '(i0,1x,i0,5(1x,a))', size(a), len(a), a, '|', b
  end subroutine show

  subroutine first_two(a)
    character(len=4), intent(in) :: a(*)
    print '(3a)', a(1), '/', a(2)
  end subroutine first_two
end module character_adjustable_names

program character_adjustable_results
  use character_adjustable_names
  implicit none
  character(len=4) :: c(3)
  character(len=6) :: d(3)
  character(len=3) :: e(4)
  character(len=2) :: g(2, 3)
  character(len=4), allocatable :: big(:)
  integer :: k
  c = names(3)
  print '(3a)', c
  print '(2a)', names(2)
  call show(names(2), names(2))
  call first_two(names(3))
  ! Into a longer target, padded.
  d = names(3) // 'x'
  print '(3(a,"|"))', d
  k = 2
  print '(i0,1x,i0)', len(names(k)), size(names(k + 1))
  e = tags((/ 7, 42, 5, 123 /))
  print '(4(a,1x))', e
  print '(l1)', all(names(3) == c)
  ! Empty, and more elements than the caller keeps in static storage.
  print '(i0)', size(names(0))
  allocate (big(1500))
  big = names(1500)
  print '(a,1x,a)', big(1), big(999)(2:4)
  ! Items of a constructor.
  c = (/ names(k), 'abcd' /)
  print '(3a)', c
  print '(i0)', size((/ names(k), names(k + 1) /))
  g = grid(2, 3)
  print '(6(a,1x))', g
  print '(3(a,1x))', grid(1, 3)
contains
  function grid(m, n)
    integer, intent(in) :: m, n
    character(len=2) :: grid(m, n)
    integer :: i, j
    do j = 1, n
      do i = 1, m
        grid(i, j) = achar(iachar('a') + i - 1) // achar(iachar('0') + j)
      end do
    end do
  end function grid
end program character_adjustable_results
