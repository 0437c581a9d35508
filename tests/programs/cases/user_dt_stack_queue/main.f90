program stack_queue_main
  use real_stack
  use int_queue, only: enqueue, dequeue, qsize => queue_size, queue_show
  implicit none
  character(len=40) :: exprs(4)
  integer :: k, v, adj(6, 6), dist(6), u
  logical :: ok

  exprs(1) = '3 4 + 2 *'
  exprs(2) = '5 1 2 + 4 * + 3 -'
  exprs(3) = '2 3 4 * 5 6 * + *'
  exprs(4) = '10 4 / 1.5 -'
  do k = 1, size(exprs)
    write (*, '(a,a,a,f10.4)') 'rpn "', trim(exprs(k)), '" = ', rpn(exprs(k))
  end do
  call push(1d0)
  call push(2.5d0)
  call stack_report()
  write (*, '(a,f6.2,l2)') 'peek', peek(), is_empty()
  call clear()
  write (*, '(a,l2,i3)') 'cleared', is_empty(), depth()

  ! breadth-first distances on a small graph
  adj = 0
  call edge(1, 2); call edge(1, 3); call edge(2, 4); call edge(3, 4)
  call edge(4, 5); call edge(5, 6)
  dist = -1
  dist(1) = 0
  call enqueue(1)
  call queue_show()
  do while (qsize() > 0)
    call dequeue(u, ok)
    do v = 1, 6
      if (adj(u, v) == 1 .and. dist(v) < 0) then
        dist(v) = dist(u) + 1
        call enqueue(v)
      end if
    end do
    call queue_show()
  end do
  write (*, '(a,6i3)') 'distances', dist
  call dequeue(u, ok)
  write (*, '(a,l2,i3)') 'empty dequeue', ok, u
contains
  subroutine edge(a, b)
    integer, intent(in) :: a, b
    adj(a, b) = 1
    adj(b, a) = 1
  end subroutine edge

  real(8) function rpn(s)
    character(len=*), intent(in) :: s
    integer :: i, j
    real(8) :: a, b, x
    i = 1
    call clear()
    do while (i <= len_trim(s))
      if (s(i:i) == ' ') then
        i = i + 1
        cycle
      end if
      j = index(s(i:), ' ') + i - 2
      if (j < i) j = len_trim(s)
      select case (s(i:j))
      case ('+', '-', '*', '/')
        b = pop()
        a = pop()
        select case (s(i:i))
        case ('+'); x = a + b
        case ('-'); x = a - b
        case ('*'); x = a * b
        case ('/'); x = a / b
        end select
        call push(x)
      case default
        read (s(i:j), *) x
        call push(x)
      end select
      i = j + 1
    end do
    rpn = pop()
  end function rpn
end program stack_queue_main
