/* A library with a thread-local block, loaded at run time like the GL driver: the C library
   makes the block for each thread on its first use, with malloc. */
static __thread char block[24];

char* yandrel_dynamic_tls_block(void) {
    return block;
}
