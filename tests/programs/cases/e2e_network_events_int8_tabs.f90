module event_queue
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
  type event
    integer(i8) :: t = 0_i8
    integer :: node = 0
    integer :: kind = 0          ! 1 arrive, 2 depart
    character(len=8) :: tag = ' '
  end type
  type(event), save :: heap(64)
  integer, save :: nheap = 0
contains
  logical function before(a, b)
    type(event), intent(in) :: a, b
    before = a%t < b%t .or. (a%t == b%t .and. a%node < b%node)
  end function
  subroutine push(e)
    type(event), intent(in) :: e
    integer :: k
    type(event) :: tmp
    nheap = nheap + 1
    heap(nheap) = e
    k = nheap
    do while (k > 1)
      if (.not. before(heap(k), heap(k/2))) exit
      tmp = heap(k); heap(k) = heap(k/2); heap(k/2) = tmp
      k = k/2
    end do
  end subroutine
  function pop() result(e)
    type(event) :: e, tmp
    integer :: k, c
    e = heap(1)
    heap(1) = heap(nheap)
    nheap = nheap - 1
    k = 1
    do
      c = 2*k
      if (c > nheap) exit
      if (c < nheap) then
        if (before(heap(c+1), heap(c))) c = c + 1
      end if
      if (.not. before(heap(c), heap(k))) exit
      tmp = heap(k); heap(k) = heap(c); heap(c) = tmp
      k = c
    end do
  end function
end module

module network
  use event_queue
  implicit none
  type node_t
    character(len=10) :: name
    integer :: queue = 0
    integer :: served = 0
    integer(i8) :: busy_until = 0_i8
    integer(i8) :: service = 0_i8
    integer :: next = 0
  end type
  type(node_t), save :: nodes(4)
end module

program netsim
  use network
  implicit none
  type(event) :: e, f
  integer :: seed, i, nev
  integer(i8), parameter :: base = 1700000000000_i8   ! milliseconds epoch
  integer(i8) :: gap, total_wait
  nodes(1) = node_t('gateway', 0, 0, 0_i8, 3000_i8, 2)
  nodes(2) = node_t('router-a', 0, 0, 0_i8, 5000_i8, 3)
  nodes(3) = node_t('router-b', 0, 0, 0_i8, 2000_i8, 4)
  nodes(4) = node_t('server', 0, 0, 0_i8, 7000_i8, 0)
  seed = 12345
  do i = 1, 8
    seed = mod(seed * 1103 + 12345, 65536)
    gap = int(seed, i8) / 4_i8
    write(f%tag, '(a,i2.2)') 'pkt', i
    f = event(base + gap, 1, 1, f%tag)
    call push(f)
  end do
  nev = 0
  total_wait = 0_i8
  write(*,'(a,t16,a,t28,a,t40,a)') 'time(ms)', 'node', 'what', 'packet'
  do while (nheap > 0)
    e = pop()
    nev = nev + 1
    if (e%kind == 1) then
      f = e
      f%kind = 2
      if (nodes(e%node)%busy_until > e%t) then
        total_wait = total_wait + (nodes(e%node)%busy_until - e%t)
        f%t = nodes(e%node)%busy_until + nodes(e%node)%service
      else
        f%t = e%t + nodes(e%node)%service
      end if
      nodes(e%node)%busy_until = f%t
      call push(f)
    else
      nodes(e%node)%served = nodes(e%node)%served + 1
      if (nodes(e%node)%next > 0) then
        f = event(e%t + 150_i8, nodes(e%node)%next, 1, e%tag)
        call push(f)
      end if
    end if
    if (mod(nev, 7) == 1 .or. nheap == 0) then
      write(*,'(i0,t16,a,t28,a,t40,a)') e%t - base, trim(nodes(e%node)%name), &
           merge('arrive', 'depart', e%kind == 1), e%tag
    end if
  end do
  write(*,'(a,i0)') 'events ', nev
  write(*,'(a,t12,i0,tl6,a)') 'wait', total_wait, '|'
  write(*,'(4(a,":",i0,1x))') (trim(nodes(i)%name), nodes(i)%served, i = 1, 4)
  write(*,'(a,i0)') 'last finish ', maxval(nodes%busy_until) - base
  write(*,'(a,t30,a,tr2,i20)') 'raw clock', '>', maxval(nodes%busy_until)
end program
