module m
contains
  subroutine s(a, names, b, k)
    character(len=*), intent(in) :: a, b
    character(len=*), intent(inout) :: names(:)
    integer, intent(in) :: k
    integer :: i
    print '(a,"|",a,"|",i0,1x,i0,1x,i0)', a, b, len(names), size(names), k
    do i = 1, size(names)
      names(i) = a // names(i)
    end do
  end subroutine
  subroutine t(grid)
    character(len=*) :: grid(:,:)
    print '(i0,1x,i0,1x,i0)', len(grid), size(grid,1), size(grid,2)
    print '(3a)', grid(2,:)
  end subroutine
end module
program p
  use m
  character(len=4) :: w(4)
  character(len=2) :: g(2,3)
  character(len=3), allocatable :: list(:)
  w = (/'ab', 'cd', 'ef', 'gh'/)
  call s('xy', w, 'zzz', 7)
  print '(4(a,","))', w
  call s('Q', w(1:4:2), 'r', 8)
  print '(4(a,","))', w
  g(1,:) = (/'a1','a2','a3'/); g(2,:) = (/'b1','b2','b3'/)
  call t(g)
  call t(g(:,2:3))
  allocate(list(2))
  list = (/'one', 'two'/)
  call s('-', list, '', 9)
  print '(2a)', list
  deallocate(list)
end program
